// Draws the product's icon, QUOTARA.ICO: a rising closing-price line over volume bars on a dark
// square, written with Qt's ICO writer at 48 by 48 pels. Run by the build.
// Usage: draw_icon OUTPUT
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>

namespace {

QImage draw(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 48.0, size / 48.0); // drawn on a 48 by 48 grid
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x3a, 0x60));
    painter.drawRoundedRect(QRectF(1, 1, 46, 46), 7, 7);

    painter.setBrush(QColor(0x7f, 0xa7, 0xd9));
    const int bars[] = {6, 10, 7, 12, 9, 14};
    for (int i = 0; i < 6; ++i)
        painter.drawRect(QRectF(7 + i * 6, 41 - bars[i], 4, bars[i]));

    QPainterPath closing;
    const QPointF points[] = {{6, 30}, {13, 25}, {19, 28}, {26, 18}, {32, 21}, {41, 9}};
    closing.moveTo(points[0]);
    for (const QPointF& point : points)
        closing.lineTo(point);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xff, 0xd1, 0x4a), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(closing);
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icon OUTPUT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "ico");
    if (!writer.canWrite()) {
        std::fprintf(stderr, "draw_icon: %s\n", writer.errorString().toLocal8Bit().constData());
        return 1;
    }
    if (!writer.write(draw(48))) {
        std::fprintf(stderr, "draw_icon: %s\n", writer.errorString().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
