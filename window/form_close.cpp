#include "window/UnitMacSetUpdate.h"
#include "window/log_file.h"

// Every close writes the log. A file that cannot be written raises the file
// error, which abandons the close: the window and its log stay.
void TFormMacSet::FormClose(TObject*, TCloseAction&) { WriteLogFile(ListBox2->Items().Lines(), LogFileName); }
