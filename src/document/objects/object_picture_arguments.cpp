/*
 * Forwards picture calls made on a document object to the CPictureArgument that GetPictureArgument
 * returns for it. Where that is null the calls still work: getters answer null, setters change
 * nothing, reading and writing return 0, and the box and copy calls return false.
 */
#include "document/objects/doc_object.h"
#include "document/objects/graphic_holder.h"
#include "document/objects/picture_argument.h"

CPicture* CDocObject::GetFirstArgument() {
    const CPictureArgument* argument = GetPictureArgument();
    return argument ? argument->GetPicture() : nullptr;
}

const CDimensionBox* CDocObject::GetSecondArgument() {
    const CPictureArgument* argument = GetPictureArgument();
    return argument ? argument->GetSize() : nullptr;
}

// Takes ownership in either case: without an argument to hold it, the picture is destroyed on
// return.
void CDocObject::SetFirstArgument(std::unique_ptr<CPicture> picture) {
    if (CPictureArgument* argument = GetPictureArgument())
        argument->SetPicture(std::move(picture));
}

void CDocObject::SetSecondArgument(const CDimensionBox* size) {
    if (CPictureArgument* argument = GetPictureArgument())
        argument->SetSize(size);
}

int CDocObject::ReadPictureArguments(const char* data, int length, const CParagraph* owner,
                                     const CTextScanner& scanner) {
    CPictureArgument* argument = GetPictureArgument();
    return argument ? argument->Read(data, length, scanner, PictureFolderOf(owner)) : 0;
}

int CDocObject::WriteAsCommand(CByteBuffer& buffer, const CResourceCatalog* keywords) {
    const CPictureArgument* argument = GetPictureArgument();
    return argument ? argument->WriteCommand(buffer, keywords) : 0;
}

bool CDocObject::GetFirstArgumentBox(CBox& box, CFormatState* state) {
    const CPictureArgument* argument = GetPictureArgument();
    if (argument)
        return argument->GetBox(state, box);
    // Overwrites what the caller's box held, so no stale values go with the false result.
    box = CBox();
    return false;
}

bool CDocObject::CopyArgumentsFrom(const CGraphicHolder* holder) {
    CPictureArgument* argument = GetPictureArgument();
    if (argument == nullptr)
        return false;
    if (holder)
        return argument->TakeFrom(*holder);
    // A null holder means clearing. The picture is looked up before Clear, so the result tells
    // whether the object had one beforehand.
    const bool had = argument->GetPicture() != nullptr;
    argument->Clear();
    return had;
}
