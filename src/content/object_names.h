// What the names of an object and of its containers say about its type. Case is ignored in an object's
// name, and a null name says nothing.
#pragma once

#include "core/host.h"
#include "zqscript/module.h"

namespace zq {

// By the prefix that the host gives to what it takes out of a PDF document.
ContentType ctype_classify_pdf_name(const wchar_t* name);

ContentType ctype_classify_extension(const wchar_t* name);

// True for an XML file in a ZIP archive that lies somewhere inside an OLE2 or RTF document.
bool ctype_is_office_member(const wchar_t* name, const HostContext& host);

}  // namespace zq
