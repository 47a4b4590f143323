// libFuzzer target: the .xlsx reader (zip members, relationships and the
// sheet's XML) on arbitrary bytes. It must refuse or read, never crash, hang
// or read out of bounds.

#include "exchange/sheetcontent.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SheetContent content;
    QString detail;
    XlsxFormat::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), &content,
                     &detail);
    return 0;
}
