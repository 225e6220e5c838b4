/*
 * Installs an answerer that keeps a reference to `shown` and the name's pointer, so both must
 * outlive it; each label's text is printed separately.
 */
#include "message_boxes.h"

#include "platform/modal/modal_seam.h"

#include <QDialog>
#include <QLabel>
#include <cstdio>

void ReportMessageBoxes(const char* benchName, bool& shown) {
    SetModalAnswerer([benchName, &shown](QDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            std::fprintf(stderr, "%s: message %s\n", benchName, label->text().toUtf8().constData());
        shown = true;
        return static_cast<int>(QDialog::Rejected);
    });
}
