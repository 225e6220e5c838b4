#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;

// What the callback draws on the painter, recorded as an SVG drawing of the size (in units of `resolution` to the
// inch) whose coordinates cover the view box. Empty when nothing could be recorded or the callback drew nothing.
QByteArray RecordSvg(int resolution, const QSize& size, const QRect& viewBox,
                     const std::function<bool(QPainter&)>& draw);
