// The NF-e import as the CT-e list calls it ("Ler XML da NF-e"), declared
// apart from the import's own header so that screens compiled with Qt's
// keywords can call it.
#pragma once

namespace trandor::client {

class TfDmCTe;

// Folder dialog, loading, selection dialog and the CT-e (uImportaNFe.h).
void ImportaNFeDaPasta(TfDmCTe& dm);

} // namespace trandor::client
