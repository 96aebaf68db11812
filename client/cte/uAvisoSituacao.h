// The notice of the edit screens of the fiscal documents (CT-e, CT-e OS,
// MDF-e): a document the authority holds, or whose number is reserved for
// a send in progress, opens read-only, and the screen says why above its
// pages, in the words the server refuses a change with
// (common/uSituacaoDocumento.h).
#pragma once
#include <string_view>

class QLabel;
class QWidget;
class QVBoxLayout;

namespace trandor::client {

class TfForEditPadrao;

// A hidden notice ("lbSituacaoDocumento") put first in `onde`.
QLabel* NovoAvisoSituacao(QWidget* tela, QVBoxLayout* onde);

// Applies the letter of the document the screen opened: `permitido` (what
// the opener allows) and a letter under which the document may still change
// leave the screen editable with the notice hidden; any other letter makes
// it read-only with the reason shown. Answers whether it may be edited.
bool AplicaSituacao(TfForEditPadrao& tela, QLabel& aviso, std::string_view sigla, std::string_view letra,
                    bool permitido);

} // namespace trandor::client
