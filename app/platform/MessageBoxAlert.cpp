#include "app/platform/MessageBoxAlert.h"

#include <QMessageBox>
#include <QPushButton>

namespace pelk {

void MessageBoxAlert::present(const AlertRequest& request, std::function<void(int button)> answer) {
    auto* box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setIcon(QMessageBox::Question);
    box->setText(request.message);
    box->setInformativeText(request.informativeText);

    QList<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < request.buttons.size(); ++i) {
        auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        QPushButton* button = box->addButton(request.buttons[i], role);
        if (i == 0) box->setDefaultButton(button);
        buttons.append(button);
    }
    if (buttons.size() > 1) box->setEscapeButton(buttons.last());

    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answer = std::move(answer)](int) {
        answer(static_cast<int>(buttons.indexOf(box->clickedButton())));
    });
    box->open();
}

}  // namespace pelk
