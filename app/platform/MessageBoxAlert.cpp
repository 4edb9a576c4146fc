/*
 * Shows an AlertRequest as a self-deleting, non-blocking QMessageBox and reports the chosen button
 * by its index in request.buttons. When the box finishes, the clicked button is looked up in the
 * list built here, so a button not in that list gives -1.
 */
#include "app/platform/MessageBoxAlert.h"

#include "app/model/AppTexts.h"
#include "app/platform/ShortcutText.h"

#include <QMessageBox>
#include <QPushButton>

namespace pelk {

void MessageBoxAlert::present(const AlertRequest& request, std::function<void(int button)> answer) {
    QWidget* parent = parent_ ? parent_() : nullptr;
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Blocks its own window only: the tray menu, other windows and Ctrl+Q keep working.
    box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box->setObjectName(QStringLiteral("alert"));
    box->setWindowTitle(texts::appName);
    box->setIcon(QMessageBox::Question);
    box->setText(request.message);
    box->setInformativeText(request.informativeText);

    QList<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < request.buttons.size(); ++i) {
        // The first button accepts and is the default; every other one rejects.
        auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        QPushButton* button = box->addButton(literalText(request.buttons[i]), role);
        if (i == 0) box->setDefaultButton(button);
        buttons.append(button);
    }
    // With two or more buttons Escape presses the last one; a single button gets no explicit
    // escape button.
    if (buttons.size() > 1) box->setEscapeButton(buttons.last());

    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answer = std::move(answer)](int) {
        answer(static_cast<int>(buttons.indexOf(box->clickedButton())));
    });
    box->open();
}

}  // namespace pelk
