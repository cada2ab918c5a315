/*
 * Paints small flag pictures for language names into 48 x 48 RGB images. The canvas is first
 * filled with the background colour, and then one helper paints a cloth in the fixed Cloth
 * rectangle. Three helpers are band patterns with colours as parameters, one draws crossed
 * diagonals and bars, and one draws a fallback globe. drawFlag picks the helper by exact name and
 * adds a one-pixel frame, or returns a null image for any other name.
 */
#include "Flags.h"

#include <QPainter>
#include <QPainterPath>

namespace rv318 {

namespace {

constexpr int Size = 48;
// The cloth spans x 2..45 and y 9..38, which leaves a margin for the frame and centres the cloth
// on the square.
const QRect Cloth(2, 9, 44, 30);

void verticalBands(QPainter &p, const QColor &a, const QColor &b, const QColor &c)
{
    // 44 / 3 gives w = 14. The middle band takes the remainder (44 - 28 = 16, x 16..31), and the
    // right band starts at 45 + 1 - 14 = 32, so the bands fill the cloth without a gap.
    const int w = Cloth.width() / 3;
    p.fillRect(QRect(Cloth.left(), Cloth.top(), w, Cloth.height()), a);
    p.fillRect(QRect(Cloth.left() + w, Cloth.top(), Cloth.width() - 2 * w, Cloth.height()), b);
    p.fillRect(QRect(Cloth.right() + 1 - w, Cloth.top(), w, Cloth.height()), c);
}

void horizontalBands(QPainter &p, const QColor &a, const QColor &b, const QColor &c, int middle)
{
    // The outer bands split what the middle leaves: a middle of 10 gives 10/10/10, and a middle of
    // 16 gives 7/16/7. The bottom band takes any odd pixel.
    const int outer = (Cloth.height() - middle) / 2;
    p.fillRect(QRect(Cloth.left(), Cloth.top(), Cloth.width(), outer), a);
    p.fillRect(QRect(Cloth.left(), Cloth.top() + outer, Cloth.width(), middle), b);
    p.fillRect(QRect(Cloth.left(), Cloth.top() + outer + middle, Cloth.width(), Cloth.height() - outer - middle), c);
}

void unionFlag(QPainter &p)
{
    const QColor blue(1, 33, 105), red(200, 16, 46);
    p.fillRect(Cloth, blue);
    p.save();
    // The clip keeps the 6-pixel diagonal pens from spilling past the cloth, and save/restore
    // undoes both the clip and the hint for the frame.
    p.setClipRect(Cloth);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Adding one to right() and bottom() lets the diagonals reach the cloth's outer corners rather
    // than stopping a pixel short.
    const QPointF tl = Cloth.topLeft(), br = QPointF(Cloth.right() + 1, Cloth.bottom() + 1);
    const QPointF tr(Cloth.right() + 1, Cloth.top()), bl(Cloth.left(), Cloth.bottom() + 1);
    p.setPen(QPen(Qt::white, 6));
    p.drawLine(tl, br);
    p.drawLine(tr, bl);
    p.setPen(QPen(red, 2));
    p.drawLine(tl, br);
    p.drawLine(tr, bl);
    // The centre is (23, 23). The white bars are 9 pixels wide (19..27), and the red bars drawn
    // over them are 5 wide (21..25), which leaves 2-pixel white edges.
    const QPoint c = Cloth.center();
    p.fillRect(QRect(Cloth.left(), c.y() - 4, Cloth.width(), 9), Qt::white);
    p.fillRect(QRect(c.x() - 4, Cloth.top(), 9, Cloth.height()), Qt::white);
    p.fillRect(QRect(Cloth.left(), c.y() - 2, Cloth.width(), 5), red);
    p.fillRect(QRect(c.x() - 2, Cloth.top(), 5, Cloth.height()), red);
    p.restore();
}

// A neutral flag for a language without its own picture: a white cloth with a grey globe.
void defaultFlag(QPainter &p)
{
    p.fillRect(Cloth, QColor(250, 250, 250));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::NoBrush);
    const QRect globe(Cloth.center().x() - 10, Cloth.center().y() - 10, 20, 20);
    p.drawEllipse(globe);
    // Pulling both sides in by 5 gives a narrower ellipse inside the globe, which serves as the
    // meridian.
    p.drawEllipse(globe.adjusted(5, 0, -5, 0));
    p.drawLine(globe.left(), globe.center().y(), globe.right(), globe.center().y());
    p.drawLine(globe.center().x(), globe.top(), globe.center().x(), globe.bottom());
}

} // namespace

QImage drawFlag(const QString &language)
{
    QImage image(Size, Size, QImage::Format_RGB32);
    // The window's background: the bottom-left pixel, which the window makes see-through.
    image.fill(QColor(248, 247, 237));
    QPainter p(&image);
    if (language == u"English")
        unionFlag(p);
    else if (language == u"Italiano")
        verticalBands(p, QColor(0, 146, 70), Qt::white, QColor(206, 43, 55));
    else if (language == u"Fran\u00E7ais")
        verticalBands(p, QColor(0, 35, 149), Qt::white, QColor(237, 41, 57));
    else if (language == u"Deutsch")
        horizontalBands(p, Qt::black, QColor(221, 0, 0), QColor(255, 206, 0), 10);
    else if (language == u"Espa\u00F1ol")
        horizontalBands(p, QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27), 16);
    else if (language == u"DefaultFlag")
        defaultFlag(p);
    else
        return QImage();
    // A thin frame around the cloth.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::NoBrush);
    // With an aliased 1-pixel pen, this rectangle traces x 1 and 46, and y 8 and 39, which is one
    // pixel outside the cloth on each side.
    p.drawRect(Cloth.adjusted(-1, -1, 0, 0));
    p.end();
    return image;
}

} // namespace rv318
