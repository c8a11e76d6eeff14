/*
 * Polls every 10 ms for the active modal widget. When that widget is a visible message box, its
 * title, texts, buttons, default button and icon are appended to seen. The watcher then presses
 * the button for the chosen answer or rejects the box.
 */
#include "messageboxwatcher.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>

namespace testsupport {

MessageBoxWatcher::MessageBoxWatcher(QMessageBox::StandardButton answer)
    : m_answer(answer)
{
    // A modal box runs its own event loop; timers keep firing inside it.
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxWatcher::look);
    m_timer.start(10);
}

void MessageBoxWatcher::look()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    Seen s;
    s.title = box->windowTitle();
    s.text = box->text();
    s.informativeText = box->informativeText();
    s.buttons = box->standardButtons();
    s.defaultButton =
        box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
    s.icon = box->icon();
    seen << s;
    // With the default NoButton, button() finds nothing, so the box is rejected instead.
    if (QAbstractButton *button = box->button(m_answer))
        button->click();
    else
        box->reject();
}

} // namespace testsupport
