/*
 * Checks and converts the numbers that clients give as window coordinates, and words the error for
 * those refused.
 */
#include "automation/screen_coordinate.h"

#include <cmath>

namespace {

// The range of the window system's 16-bit coordinates.
constexpr double SCREEN_COORDINATE_LIMIT = 32767.0;

} // namespace

bool ToScreenCoordinate(const QVariant& value, int& pixels) {
    const double number = value.toDouble();
    // Tested before truncation, so 32767.5 is refused while 32766.9 gives 32766 and -1.5 gives -1.
    // On refusal `pixels` stays untouched.
    if (!std::isfinite(number) || std::fabs(number) > SCREEN_COORDINATE_LIMIT)
        return false;
    pixels = static_cast<int>(std::trunc(number));
    return true;
}

CAutomationReply NotAScreenCoordinate(const QString& member, const QVariant& value) {
    return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                   QStringLiteral("%1 takes a screen coordinate from -32767 to 32767, not %2")
                                       .arg(member, QString::number(value.toDouble())));
}
