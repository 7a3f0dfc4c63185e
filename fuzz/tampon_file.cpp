// Tampon.dat as a member sends it: the viewer's rows and totals, and the command line's.
#include "fuzz/FuzzInput.h"

#include "transfer/TamponModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sauvnet;
    TamponModel model;
    model.setTampon(ParseTampon(FuzzBytes(data, size)));
    FuzzCheck(model.tampon().count <= qsizetype(size) / kTamponRecordSize);
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column), Qt::DisplayRole);
    const TamponTotals& totals = model.tampon().totals;
    FormatAmount(totals.inflows);
    FormatAmount(totals.outflows);
    FormatAmount(totals.balance());
    IsNegativeAmount(totals.balance());
    return 0;
}
