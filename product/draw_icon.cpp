// Draws the product's icon: a rising closing-price line over volume bars on a dark square.
// QUOTARA.ICO is written with Qt's ICO writer at 48 by 48 pels; the desktop's icon theme gets
// the same drawing as PNG images of other sizes and as a scalable SVG. Run by the build.
// Usage: draw_icon OUTPUT.ico | OUTPUT.png SIZE | OUTPUT.svg
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <cstdio>
#include <cstdlib>

namespace {

void draw(QPainter& painter, int size) {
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
}

QImage draw_image(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, size);
    return image;
}

int write_image(const QString& file, const char* format, int size) {
    QImageWriter writer(file, format);
    if (!writer.canWrite() || !writer.write(draw_image(size))) {
        std::fprintf(stderr, "draw_icon: %s\n", writer.errorString().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

int write_svg(const QString& file) {
    QSvgGenerator generator;
    generator.setFileName(file);
    generator.setSize(QSize(48, 48));
    generator.setViewBox(QRect(0, 0, 48, 48));
    generator.setTitle(QStringLiteral("Quotara"));
    QPainter painter;
    if (!painter.begin(&generator)) {
        std::fprintf(stderr, "draw_icon: cannot write %s\n", file.toLocal8Bit().constData());
        return 1;
    }
    draw(painter, 48);
    return painter.end() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    const QString file = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int size = argc == 3 ? std::atoi(argv[2]) : 0;
    const bool is_png = file.endsWith(QStringLiteral(".png")) && argc == 3 && size > 0;
    const bool is_other =
        (file.endsWith(QStringLiteral(".ico")) || file.endsWith(QStringLiteral(".ICO")) ||
         file.endsWith(QStringLiteral(".svg"))) &&
        argc == 2;
    if (!is_png && !is_other) {
        std::fprintf(stderr, "usage: draw_icon OUTPUT.ico | OUTPUT.png SIZE | OUTPUT.svg\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (is_png)
        return write_image(file, "png", size);
    if (file.endsWith(QStringLiteral(".svg")))
        return write_svg(file);
    return write_image(file, "ico", 48);
}
