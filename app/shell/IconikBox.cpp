/*
 * Sets up a white card with a padded vertical layout that subclasses fill through column(). Static
 * helpers build the labels and read-only lines that the boxes share.
 */
#include "app/shell/IconikBox.h"

#include "app/shell/ContentTheme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pelk {

IconikBox::IconikBox(QWidget* parent) : CardFrame(parent, 10), column_(new QVBoxLayout(this)) {
    setFill(Qt::white);
    column_->setContentsMargins(16, 14, 16, 14);
    column_->setSpacing(10);
}

QLabel* IconikBox::note(const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(ContentTheme::font(pixelSize));
    // The colour comes from ContentTheme::make(false) when the label is made and does not change
    // with the view's theme afterwards.
    setTextColour(label, ContentTheme::make(false).secondary);
    return label;
}

QLabel* IconikBox::heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ContentTheme::font(11, QFont::Bold));
    return label;
}

QLineEdit* IconikBox::selectableLine(QWidget* parent) {
    auto* line = new QLineEdit(parent);
    line->setReadOnly(true);
    line->setFrame(false);
    // Reads as text, not as a field to type in.
    QPalette palette = line->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    line->setPalette(palette);
    // Click focus lets a mouse click focus the line for selecting and copying, while Tab skips it.
    line->setFocusPolicy(Qt::ClickFocus);
    return line;
}

void IconikBox::setLine(QLineEdit* line, const QString& text) {
    // An unchanged text returns early, so a sync that changes nothing keeps the user's selection
    // and scroll position.
    if (line->text() == text) return;
    line->setText(text);
    line->setToolTip(text);
    // The cursor goes to the start so that a long text shows its beginning rather than its end.
    line->setCursorPosition(0);
}

}  // namespace pelk
