/*
 * Forwards copy, paste and select-all to the focused widget by slot name through Qt's meta-object
 * system. Copy and select-all fall back to a QLabel that allows mouse selection.
 */
#include "app/shell/FocusedText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

namespace pelk::FocusedText {
namespace {

// Line edits, text edits and plain-text edits have slots of these names.
bool invoke(QWidget* focus, const char* slot, const char* signature) {
    // Checking the signature first makes a null focus, or a widget without the slot, return false
    // so the label fallback can run.
    if (focus == nullptr || focus->metaObject()->indexOfSlot(signature) < 0) return false;
    return QMetaObject::invokeMethod(focus, slot);
}

QLabel* selectableLabel(QWidget* focus) {
    auto* label = qobject_cast<QLabel*>(focus);
    // Only labels that the user can select with the mouse take part.
    if (label == nullptr || !(label->textInteractionFlags() & Qt::TextSelectableByMouse)) return nullptr;
    return label;
}

}  // namespace

void copy(QWidget* focus) {
    if (invoke(focus, "copy", "copy()")) return;
    // With no selection in the label nothing is copied, and the clipboard keeps what it had.
    if (QLabel* label = selectableLabel(focus); label != nullptr && label->hasSelectedText()) {
        QGuiApplication::clipboard()->setText(label->selectedText());
    }
}

void paste(QWidget* focus) {
    // Labels have no paste, so this has no fallback.
    invoke(focus, "paste", "paste()");
}

void selectAll(QWidget* focus) {
    if (invoke(focus, "selectAll", "selectAll()")) return;
    if (QLabel* label = selectableLabel(focus))
        label->setSelection(0, static_cast<int>(label->text().size()));
}

}  // namespace pelk::FocusedText
