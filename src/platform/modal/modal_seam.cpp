#include "platform/modal/modal_seam.h"

namespace {

ModalAnswerer& Answerer() {
    static ModalAnswerer answerer;
    return answerer;
}

} // namespace

int RunModal(QDialog& dialog) {
    if (const ModalAnswerer& answerer = Answerer()) {
        const int result = answerer(dialog);
        dialog.setResult(result);
        return result;
    }
    return dialog.exec();
}

void SetModalAnswerer(ModalAnswerer answerer) {
    Answerer() = std::move(answerer);
}
