/*
 * Builds the numbered object paths and reads the numbers back, with 0 for a path that doesn't fit,
 * so real objects must be numbered from 1.
 */
#include "automation/automation_paths.h"

#include <QStringList>

int ObjectNumber(const QString& path, const QString& base) {
    // The slash belongs to the prefix: without it "/Documents/3" would pass as lying below
    // "/Document".
    if (!path.startsWith(base + QLatin1Char('/')))
        return 0;
    bool number = false;
    // The whole rest must be a number: "/Document/3/View/1" leaves "3/View/1", which gives 0.
    const int value = path.mid(base.size() + 1).toInt(&number);
    return number && value > 0 ? value : 0;
}

QString NumberedPath(const QString& base, int number) {
    return base + QLatin1Char('/') + QString::number(number);
}

QString DocumentChildPath(int document, const QString& node, int number) {
    return NumberedPath(NumberedPath(DOCUMENT_PATH, document) + QLatin1Char('/') + node, number);
}

int ParentDocumentNumber(const QString& path, const QString& node) {
    const QStringList parts = path.split(QLatin1Char('/'));
    // "", "Document", n, node, k.
    if (parts.size() != 5 || !parts[0].isEmpty() || QLatin1Char('/') + parts[1] != DOCUMENT_PATH || parts[3] != node)
        return 0;
    bool numbers = false;
    const int document = parts[2].toInt(&numbers);
    if (!numbers || document <= 0 || parts[4].toInt(&numbers) <= 0 || !numbers)
        return 0;
    return document;
}
