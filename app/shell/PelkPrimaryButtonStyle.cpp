/*
 * Paints a push button as a filled rounded rectangle with a centred icon and label, and gives it a
 * matching size. polish sets the demibold 13-point content font and hover tracking on each styled
 * widget, and drawControl draws with that font. opacity fades the whole paint while the button is
 * disabled or pressed. Any other control or size request goes to the base style, so only
 * CE_PushButton and CT_PushButton are taken over.
 */
#include "app/shell/PelkPrimaryButtonStyle.h"

#include "app/shell/ContentTheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QWidget>

namespace pelk {
namespace {

// The label as drawn: "&&" is a literal ampersand, a single "&" marks the mnemonic.
QString shownText(QString text) {
    // The doubled ampersand becomes a placeholder first, so removing single ampersands leaves it
    // alone: "Save && &Quit" becomes "Save <placeholder> Quit", then "Save & Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

}  // namespace

PelkPrimaryButtonStyle::PelkPrimaryButtonStyle(QColor fill, QColor text)
    : fill_(std::move(fill)), text_(std::move(text)) {}

double PelkPrimaryButtonStyle::opacity(bool enabled, bool pressed) {
    if (!enabled) return 0.4;
    return pressed ? 0.72 : 1.0;
}

void PelkPrimaryButtonStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    widget->setFont(ContentTheme::font(13, QFont::DemiBold));
    widget->setAttribute(Qt::WA_Hover);
}

void PelkPrimaryButtonStyle::unpolish(QWidget* widget) {
    widget->setFont(QFont());
    QProxyStyle::unpolish(widget);
}

void PelkPrimaryButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                                         QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || button == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool enabled = option->state & State_Enabled;
    // State_On counts as pressed, so a checked button stays faded like a held one.
    const bool pressed = option->state & (State_Sunken | State_On);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(opacity(enabled, pressed));
    // The half-pixel inset keeps the antialiased edge inside the widget's rect.
    const QRectF frame = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter->fillPath(shape, fill_);
    if (enabled && (option->state & State_HasFocus)) {
        // Keyboard focus must stay visible on a filled button.
        painter->setPen(QPen(withOpacity(text_, 0.55), 1.5));
        // Inset and radius both shrink by 1.5, so the ring's corners run parallel to the fill's.
        painter->drawRoundedRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), cornerRadius - 1.5,
                                 cornerRadius - 1.5);
    }

    const QRect content = option->rect.adjusted(horizontalMargin, 0, -horizontalMargin, 0);
    const QFontMetrics metrics = option->fontMetrics;
    // Measured on the text as shown, without mnemonic ampersands, because drawText below hides
    // them.
    const int textWidth = metrics.horizontalAdvance(shownText(button->text));
    // The 6-pixel gap after the icon is the same one sizeFromContents adds, so the measured size
    // and the drawing agree.
    const int iconSpace = button->icon.isNull() ? 0 : button->iconSize.width() + 6;
    // Centres the icon and label within the margins. On a 200-wide button the content is 170 wide,
    // so an 80-wide label starts at 15 + (170 − 80) / 2 = 60. When they do not fit, the start
    // clamps to the content's left edge.
    int x = content.x() + std::max(0, (content.width() - textWidth - iconSpace) / 2);
    if (!button->icon.isNull()) {
        const QSize size = button->iconSize;
        const QRect iconRect(x, option->rect.center().y() - size.height() / 2 + 1, size.width(),
                             size.height());
        button->icon.paint(painter, iconRect);
        x += iconSpace;
    }
    painter->setPen(text_);
    painter->setFont(widget != nullptr ? widget->font() : painter->font());
    // The rect runs from x to the content's right edge, so a label that does not fit is cut off
    // there rather than in the margin.
    painter->drawText(QRect(x, option->rect.y(), content.right() - x + 1, option->rect.height()),
                      Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, button->text);
    painter->restore();
}

QSize PelkPrimaryButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                               const QSize& size, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (type != CT_PushButton || button == nullptr) {
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    const QFontMetrics metrics = option->fontMetrics;
    int width = metrics.horizontalAdvance(shownText(button->text));
    int height = metrics.height();
    if (!button->icon.isNull()) {
        width += button->iconSize.width() + 6;
        height = std::max(height, button->iconSize.height());
    }
    // Adds a margin on each side. An 80-wide label with a 17-pixel font height gives 110 by 39.
    // The incoming size is not used.
    return {width + 2 * horizontalMargin, height + 2 * verticalMargin};
}

}  // namespace pelk
