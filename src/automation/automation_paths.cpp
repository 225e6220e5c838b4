#include "automation/automation_paths.h"

int ObjectNumber(const QString& path, const QString& base) {
    if (!path.startsWith(base + QLatin1Char('/')))
        return 0;
    bool number = false;
    const int value = path.mid(base.size() + 1).toInt(&number);
    return number && value > 0 ? value : 0;
}
