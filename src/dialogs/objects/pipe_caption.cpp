/*
 * Picks one alternative of a resource string as the window title; converting before cutting makes
 * the limit count QString characters, not ANSI bytes.
 */
#include "dialogs/objects/pipe_caption.h"

#include "app/program_resources.h"
#include "foundation/text_utilities.h"
#include "platform/code_pages/ansi_text.h"

#include <QWidget>

void SetPipeCaption(QWidget& dialog, unsigned captionId, int part, int limit) {
    const CCharString field = PipeField(ResString(captionId).GetString(), part);
    dialog.setWindowTitle(FromAnsi(field).left(limit));
}
