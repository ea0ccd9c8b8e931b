#pragma once

#include <QImage>

class QVideoFrame;

namespace nimbrel::VideoPicture {

// The picture of `frame`. The 4:2:0 formats decoders hand over (YUV420P, YV12, NV12, NV21)
// are converted here on the processor, with the same BT.601 arithmetic as Qt's own
// conversion without a graphics API; any other format goes through QVideoFrame::toImage(),
// which first tries a graphics API (on a software OpenGL that costs several times more).
QImage fromFrame(const QVideoFrame& frame);

} // namespace nimbrel::VideoPicture
