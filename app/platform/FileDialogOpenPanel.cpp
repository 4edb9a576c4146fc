#include "app/platform/FileDialogOpenPanel.h"

#include <QFileDialog>
#include <QFileInfo>

namespace pelk {
namespace {

// QFileDialog chooses either files or folders; accepting whatever existing item is selected lets one
// dialog do both, as the link may point at either.
class ItemDialog : public QFileDialog {
  public:
    ItemDialog(QWidget* parent, bool files, bool folders)
        : QFileDialog(parent), files_(files), folders_(folders) {
        setOption(QFileDialog::DontUseNativeDialog);
        setFileMode(files ? QFileDialog::ExistingFile : QFileDialog::Directory);
    }

    const QString& chosen() const { return chosen_; }

    void accept() override {
        const QStringList selected = selectedFiles();
        if (selected.size() == 1) {
            QFileInfo info(selected.front());
            if (info.exists() && ((info.isDir() && folders_) || (!info.isDir() && files_))) {
                chosen_ = info.absoluteFilePath();
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

  private:
    bool files_;
    bool folders_;
    QString chosen_;
};

}  // namespace

void FileDialogOpenPanel::present(const OpenPanelRequest& request,
                                  std::function<void(std::optional<Url>)> done) {
    auto* dialog =
        new ItemDialog(parent_ ? parent_() : nullptr, request.canChooseFiles, request.canChooseDirectories);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(request.title);
    // An empty label would blank the button until the selection changes; without a prompt Qt's own
    // ("Open", "Choose") stays.
    if (!request.prompt.isEmpty()) dialog->setLabelText(QFileDialog::Accept, request.prompt);
    if (request.allowsMultipleSelection && request.canChooseFiles)
        dialog->setFileMode(QFileDialog::ExistingFiles);
    if (request.directory) {
        if (auto path = request.directory->filePath()) dialog->setDirectory(QString::fromStdString(*path));
    }

    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        QString path = dialog->chosen();
        if (path.isEmpty() && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            path = dialog->selectedFiles().front();
        }
        if (result != QDialog::Accepted || path.isEmpty()) {
            done(std::nullopt);
            return;
        }
        done(Url::fromFilePath(path.toStdString(), QFileInfo(path).isDir()));
    });
    dialog->setModal(false);
    dialog->show();
}

}  // namespace pelk
