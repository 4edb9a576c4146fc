#pragma once

#include <QColor>
#include <QWidget>

#include <string>

namespace pelk {

// A tinted symbol of a fixed size, drawn when painted so that it follows the screen's pixel ratio.
class SymbolView : public QWidget {
    Q_OBJECT
  public:
    // `symbol` is a symbol name ("info.circle") or, with `isThemeName`, an icon-theme name.
    SymbolView(std::string symbol, int size, QWidget* parent = nullptr, bool isThemeName = false);

    void setSymbol(std::string symbol);
    const std::string& symbol() const { return symbol_; }
    void setColour(const QColor& colour);
    const QColor& colour() const { return colour_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string symbol_;
    int size_;
    bool isThemeName_;
    QColor colour_;
};

}  // namespace pelk
