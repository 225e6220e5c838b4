#pragma once

class CAppServices;
class CParagraph;

// The application services of the document whose content loaded the paragraph; null outside a document.
CAppServices* AppServicesOf(const CParagraph* paragraph);
