// The one non-modal warning a window shows about a base that is there but
// cannot be used (closed to this user, or only half opened). It never stops
// the window: the user may fix the cause and plug the base in again.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

class QWidget;

namespace devicelink {

// Shows `problem` in `notice` (created on first use, child of `parent`), or
// closes the notice when `problem` is empty.
void updateLinkProblemNotice(QPointer<QMessageBox> &notice, QWidget *parent, const QString &problem);

} // namespace devicelink
