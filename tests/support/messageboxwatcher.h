// Sees and answers the modal message boxes a test provokes, so that none of
// them waits for a person. Create it before the action that opens the box.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace testsupport {

class MessageBoxWatcher : public QObject
{
public:
    struct Seen {
        QString title;
        QString text;
        QString informativeText;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    // Every box that shows up is answered with `answer` (or closed, when the
    // box has no such button).
    explicit MessageBoxWatcher(QMessageBox::StandardButton answer = QMessageBox::NoButton);

    QList<Seen> seen;

private:
    void look();

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

} // namespace testsupport
