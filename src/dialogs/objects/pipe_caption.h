#pragma once

class QWidget;

// The dialog's caption: the alternative of the "|"-separated caption string given by the part, cut to the limit.
void SetPipeCaption(QWidget& dialog, unsigned captionId, int part, int limit);
