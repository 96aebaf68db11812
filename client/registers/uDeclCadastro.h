// The declaration of a register: what its screens, control set, grid column
// set and data module are made of. Every register of the client is one such
// declaration read by the register engine (TfDmCadastro, TControlCadastro,
// TDBGridCadastro, TfForEditCadastro, TfForListCadastro); what a register
// does beyond the common scheme goes into its hooks.
#pragma once
#include "common/uQuorvelTipos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace trandor::client {

class TControlCadastro;
class TfForEditCadastro;
class TfForListCadastro;
class TfDmCadastro;

// The editor made for a field on the edit screen.
enum class TEditor {
    Texto,       // QLineEdit (tamanho: at most that many characters)
    Spin,        // QSpinBox
    Mascara,     // TMaskEdit (mascara in the system's notation)
    Fone,        // TFoneEdit (10 or 11 digits)
    Moeda,       // TCurrencyEdit
    Data,        // TDateEdit
    Memo,        // QPlainTextEdit
    Check,       // QCheckBox (itens[0]: its text)
    Combo,       // QComboBox with fixed items (itens)
    ComboItens,  // TfFrComboDataset over a category of the generic items
    Lookup,      // TfFrEditCombo over a register (listagem)
    Senha,       // QLineEdit that hides what is typed
    Rotulo,      // QLabel
    Externo,     // made by the register's own hook (MontaEdicao)
};

// The category of a ComboItens field that lists the federal units instead of generic items.
inline constexpr const char* kCategoriaUF = "#UF";

struct TCampo {
    std::string nome{};            // binding name and column
    QString caption{};             // the caption that starts the field's messages
    TEditor editor = TEditor::Texto;
    std::string controle{};        // object name of the editor
    QString rotulo{};              // text beside the editor on the screen
    int tamanho = 0;               // at most that many characters (text editors)
    std::string mascara{};         // edit mask (mask edits)
    QStringList itens{};           // combo items, check-box text
    int modo = -1;                 // TControlMode forced over the one the editor's class gives
    TTipoDado tipo = tdNenhum;
    std::string categoria{};       // generic-item category (ComboItens)
    TListagem listagem = TListagem_Selecao;   // register of a lookup
    QString grupo = "Dados";       // layout group ("Aba|Grupo" on a tab page; "" = none: the hook places it)
    QString dica{};                // hint
    // Number editors: the decimals the column holds (money 2, the other
    // decimals 4) and the decimals always shown; -1: the editor's own.
    int decimais = -1;
    int decimaisMostrados = -1;

    // Fluent settings of the declarations.
    TCampo& Tam(int n) { tamanho = n; return *this; }
    TCampo& Mask(std::string m) { mascara = std::move(m); return *this; }
    TCampo& Itens(QStringList i) { itens = std::move(i); return *this; }
    TCampo& Modo(TControlMode m) { modo = m; return *this; }
    TCampo& Tipo(TTipoDado t) { tipo = t; return *this; }
    TCampo& Cat(std::string c) { categoria = std::move(c); return *this; }
    TCampo& Lista(TListagem l) { listagem = l; return *this; }
    TCampo& G(QString g) { grupo = std::move(g); return *this; }
    TCampo& Dica(QString d) { dica = std::move(d); return *this; }
    TCampo& Dec(int mantidos, int mostrados = 2) { decimais = mantidos; decimaisMostrados = mostrados; return *this; }
};

// A declared field: binding and column, caption, editor kind, editor name and layout caption.
inline TCampo Cp(std::string nome, QString caption, TEditor editor, std::string controle, QString rotulo = {})
{
    TCampo c;
    c.nome = std::move(nome);
    c.caption = std::move(caption);
    c.editor = editor;
    c.controle = std::move(controle);
    c.rotulo = std::move(rotulo);
    return c;
}

enum class TTipoRegra {
    ValorPositivo, Nome, TextoEssencial, EditCombo, ItemCombo, Cpf, Cnpj, CpfCnpj, Placa, Renavam,
    LengthMin,           // only when the trimmed text is not empty
    Unico,               // not taken by another row (VerificaRegistro while including, VerificaID while editing)
    UnicoNaInclusao,     // the same, tested only while including
    EnderecoPrincipal,   // exactly one active principal address in the detail table `campo`
    Funcao,              // the register's own test
};

struct TRegra {
    TTipoRegra tipo = TTipoRegra::Funcao;
    std::string campo{};
    int n = 0;
    std::string seMarcado{};     // runs only while this check box is checked
    std::function<bool(TControlCadastro&)> funcao = {};
};

struct TColuna {
    std::string campo{};
    QString caption{};
    TTipoDado tipo = tdNenhum;
    TAlinhamento alinhamento = ta_Esquerda;
};

// The edit screen of one row (a register's, or a detail row's).
struct TDeclEdicao {
    std::string CustomName{};
    std::string Chave{};
    QString Titulo{};                     // appended to "Inclusão/Edição de "
    std::vector<TCampo> Campos{};
    std::vector<TRegra> Regras{};
    // Layout groups made first, in this order (the rest follow as the fields name them).
    std::vector<QString> Grupos{};
    // Widgets of the register's own (frames, buttons) made before the bindings.
    std::function<void(TfForEditCadastro&)> MontaEdicao = {};
    // Before the data module opens the new row (the list's current row is still the chosen one).
    std::function<void(TfForEditCadastro&)> AntesIncluir = {};
    // After the inherited include (the new row is open).
    std::function<void(TfForEditCadastro&)> AoIncluir = {};
    // After the controls were filled from the row.
    std::function<void(TfForEditCadastro&)> AoCarregar = {};
    // After every control was written into the row; false stops the save.
    std::function<bool(TControlCadastro&)> AposGravarDados = {};
    // After the server took the row (before the success message).
    std::function<void(TfForEditCadastro&)> AposGravar = {};
};

struct TDeclGrade {
    std::string CustomName{};
    std::string Chave{};
    std::vector<TColuna> Colunas{};
    bool ListMaster = true;
    std::string CampoInativo{};
    std::string CampoSintetico{};         // rows whose column reads "Não" or "Nao" are bold            // rows whose column reads "Não" or "Nao" are red
};

// A detail table nested in the register's row ("Enderecos", "Contatos", "CondPagDet").
struct TDetalhe {
    std::string nome;
    std::string chaveMestre;
    std::string chaveDetalhe;
    std::vector<std::string> decimais{};  // decimal columns (see TDeclCadastro::Decimais)
    // The detail this one is nested in ("TituloMovLan" inside "TituloMov");
    // empty: nested in the register's row.
    std::string mestre{};
};

struct TDeclCadastro {
    std::string Stem;                     // "Combustivel": TfDmCombustivel, FDMemTableCombustivel, …
    std::string Classe;                   // server class
    std::string Recurso;                  // list resource
    QString Titulo;                       // plural title of the screens
    std::string Acao;                     // the main window's command
    TListagem Listagem = TListagem_Selecao;   // lookup kind, when other screens pick its rows
    bool PorEmpresa = false;              // rows kept per company (list and delete carry it)
    bool DuasTabelas = false;             // list in FDMemTableDados, open row from <Recurso>_Detalhes
    bool DetalhesComEmpresa = false;      // <Recurso>_Detalhes/<company>/<id>
    std::string Tabela;                   // the database table (next code, uniqueness tests)
    bool PropoeCodigo = false;            // a new row proposes the next visible code
    std::string ArgumentoLista;           // a fixed list argument ("0": every bank's agencies)
    std::string TipoCadastro;             // register kind of the party table
    std::string EditorCodigo = "EdCodInterno";
    std::string CampoCodigo = "ID_INTERNO";
    bool ExclusaoMultipla = false;        // delete the selected rows (else the current one)
    std::string MsgDadosSistema;          // offer of system-supplied rows on an empty list
    std::vector<TDetalhe> Detalhes;
    // Decimal columns of the register's table: a whole number on the wire
    // ("100") must not make the loaded column an integer one.
    std::vector<std::string> Decimais;
    // The data module is the shell's own (companies, operators): the register's
    // screens use a module of their own and leave the start-up's alone.
    bool ModuloDoShell = false;
    // After every load of the list (e.g. a column the list does not carry but the save sends).
    std::function<void(TfDmCadastro&)> AposConsultar = {};
    TDeclEdicao Edicao;
    TDeclGrade Grade;
    // Extra items of the list screen (e.g. "Ativar").
    std::function<void(TfForListCadastro&)> MontaLista = {};
    // Replaces the list's "Selecionar" (the company list selects the working company).
    std::function<void(TfForListCadastro&)> AoSelecionar = {};
    // Deleting the selected rows: false skips the list's current row, silently
    // (e.g. a quote that was approved).
    std::function<bool(TfDmCadastro&)> PodeExcluir = {};
    // Deleting the selected rows: true stops the deletion at the list's
    // current row, which the hook has told the user why it must stay (an
    // order already on a manifest).
    std::function<bool(TfDmCadastro&)> ImpedeExclusao = {};
    // The path arguments of a detail row's deletion on the server (default:
    // the row's key alone), for methods that also take the company.
    std::function<std::vector<std::string>(int id)> ArgsExcluirDetalhe = {};
};

} // namespace trandor::client
