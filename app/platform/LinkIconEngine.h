#pragma once

#include <QIconEngine>
#include <QString>

#include <string>

namespace pelk {

// Draws the link icon, or a tinted menu symbol, whenever the icon is rendered, so that it is sharp
// at every size and scale a tray host or menu asks for.
class LinkIconEngine : public QIconEngine {
  public:
    static LinkIconEngine* linkIcon(int size, bool background);
    static LinkIconEngine* menuSymbol(std::string symbol, int size);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

  private:
    LinkIconEngine(int size, bool background, std::string symbol);
    QImage render(int side, qreal devicePixelRatio) const;

    int size_;
    bool background_;
    std::string symbol_;  // empty for the link icon
};

}  // namespace pelk
