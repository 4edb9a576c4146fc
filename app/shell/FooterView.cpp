/*
 * Lays out two plain-text small-print labels in a row with no margins, the left one taking the
 * spare width and the right one aligned right, and recolours both from the theme.
 */
#include "app/shell/FooterView.h"

#include "app/model/AppTexts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pelk {

FooterView::FooterView(QWidget* parent)
    : QWidget(parent),
      left_(new QLabel(texts::footerNote, this)),
      right_(new QLabel(texts::footerMaker, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    left_->setObjectName(QStringLiteral("footerNote"));
    right_->setObjectName(QStringLiteral("footerMaker"));
    for (QLabel* label : {left_, right_}) {
        label->setFont(ContentTheme::font(10));
        // Plain text keeps any markup-like characters in the texts literal.
        label->setTextFormat(Qt::PlainText);
    }
    right_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Stretch 1 on the left label pushes the right one to the row's end, and top alignment lines
    // up their first lines.
    row->addWidget(left_, 1, Qt::AlignTop);
    row->addWidget(right_, 0, Qt::AlignTop);
}

void FooterView::setTheme(const ContentTheme& theme) {
    setTextColour(left_, theme.secondary);
    setTextColour(right_, theme.secondary);
}

}  // namespace pelk
