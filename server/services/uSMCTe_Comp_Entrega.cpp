/*
 * Keeps proofs of delivery with an image and the XML of their events. The record itself is written
 * through grava, whereas the image has its own upload method, which checks the bytes as a bitmap
 * before storing them. Both event stores end in gravaEstado, which updates the proof and adds an
 * XML row. Retorna_NumeroSequencial works from those rows, so what gravaEstado writes decides the
 * next event number.
 */
#include "server/services/uSMCTe_Comp_Entrega.h"
#include "server/services/SeqEvento.h"
#include "server/services/uSMNumeracao.h"

#include "platform/dataset/JsonCodec.h"
#include "server/core/LogServidor.h"
#include "server/db/uLookupsBanco.h"
#include "server/services/uSMCadastro.h"
#include "server/services/uSMRegistrosEvento.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;
namespace db = trandor::serverdb;

namespace {
const TabelaEvento kProvas{"COMP_ENTREGA", "COMP_ENTREGA_ID"};
// Neither column is taken from a body: grava sets AMBIENTE_ID, and IMG_ENTREGA is written by
// Grava_ArquivoImagem.
const EscritaLinha kComp{"COMP_ENTREGA", "COMP_ENTREGA_ID", {"AMBIENTE_ID", "IMG_ENTREGA"}, {}, "", 0};

// Reads four bytes with the lowest first: 36 00 0C 00 in hexadecimal gives 0x000C0036, or 786486.
// The cast to unsigned char keeps a byte of 0x80 or more from being extended as a negative number.
// The caller must make sure that p + 3 lies inside the string.
uint32_t le32(const std::string& b, std::size_t p)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(b[p])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[p + 3])) << 24;
}
} // namespace

// Judges the headers only; the pixels are not decoded. The minimum of 26 bytes is the file header
// plus the smallest accepted information header, 14 + 12, and covers the reads below, which end at
// byte 17.
bool TfSMCTe_Comp_Entrega::EhBitmap(const std::string& b)
{
    // File header (14 bytes) and an information header of a known size.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return false;
    // Declared file size, start of the pixel data and size of the information header, at their
    // fixed positions in the format.
    const uint32_t tamanho = le32(b, 2), dados = le32(b, 10), info = le32(b, 14);
    if (info != 12 && info != 40 && info != 52 && info != 56 && info != 108 && info != 124)
        return false;
    // Bytes after the declared end are accepted, a file shorter than declared is not. The pixels
    // must start behind both headers: with an information header of 40 that is byte 54 or later.
    // The sum cannot overflow, as info is at most 124 here.
    return tamanho <= b.size() && dados >= 14 + info && dados <= b.size();
}

bool TfSMCTe_Comp_Entrega::Localiza(int64_t empresa, int64_t id)
{
    return EventoDoAmbiente(FDTransaction(), kProvas, empresa, id);
}

JsonText TfSMCTe_Comp_Entrega::CTe_Comp_Entrega(int AEmp_Cod)
{
    auto& tx = FDTransaction();
    Dataset provas = AbreEventos(tx, kProvas, AEmp_Cod, "FDQueryCTe_Comp_Entrega");
    AninhaDetalhe(tx, provas, kProvas, AEmp_Cod, "SELECT D.* FROM COMP_ENTREGA_XML D", "D.COMP_ENTREGA_XML_ID",
                  "CTe_Comp_Entrega_Xml");
    return JsonText{platform::dataset::toJson(provas)};
}

// Answers the id of the proof, which a client needs for the later image and XML calls. Insert and
// edit share ajusta, so each write stamps the company's current environment.
JsonText TfSMCTe_Comp_Entrega::grava(bool insercao)
{
    int64_t empresa = 0;
    const auto lido = CorpoEvento(*this, empresa);
    if (!lido)
        return JsonText{"null"};
    const Json& corpo = *lido;
    auto& tx = FDTransaction();
    const int64_t ambiente = db::RetornaAmbiente(tx, empresa);
    auto ajusta = [&](Dataset& l) { l.fieldByName("AMBIENTE_ID").setValue(Value{ambiente}); };
    int64_t id = 0;
    if (insercao) {
        id = InsereLinha(tx, kComp, corpo, ajusta);
    } else {
        // An edit takes its id from the body and reports a missing one like an unknown one.
        const auto k = InteiroDoCorpo(corpo, "COMP_ENTREGA_ID");
        if (!k || !Localiza(empresa, *k))
            throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
        id = *k;
        AlteraLinhaVersionada(tx, kComp, id, corpo, ajusta);
    }
    return RetornoInteiroJSON(id, "COMP_ENTREGA_ID");
}

// Update inserts and Accept edits, the latter without using its argument.
JsonText TfSMCTe_Comp_Entrega::UpdateCTe_Comp_Entrega() { return grava(true); }

JsonText TfSMCTe_Comp_Entrega::AcceptCTe_Comp_Entrega(int) { return grava(false); }

void TfSMCTe_Comp_Entrega::CancelCTe_Comp_Entrega(int AEmp_Cod, int ACTe_Comp_Entrega_Id)
{
    if (!Localiza(AEmp_Cod, ACTe_Comp_Entrega_Id))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    // XML rows first, then the proof they refer to. Both deletes go by id alone, so they depend on
    // the Localiza check above.
    for (const char* t : {"COMP_ENTREGA_XML", "COMP_ENTREGA"}) {
        Query q(FDTransaction(), std::string("DELETE FROM ") + t + " WHERE COMP_ENTREGA_ID = :ID");
        q.set("ID", Value{int64_t{ACTe_Comp_Entrega_Id}});
        q.execute();
    }
}

// Returns 0 instead of a sequence number for an empty key or a letter other than E and C. The two
// letters are counted apart, because the query takes only XML rows stored with the given one. The
// query is passed as a function, leaving it to ProximoSeqEventoRegistrado to run it.
int TfSMCTe_Comp_Entrega::Retorna_NumeroSequencial(int AEmp_Cod, std::string AChave_Acesso, std::string A_CStatus)
{
    if (AChave_Acesso.empty() || (A_CStatus != "E" && A_CStatus != "C"))
        return 0;
    return ProximoSeqEventoRegistrado([&] {
        Query q(FDTransaction(), "SELECT X.ARQ_XML FROM COMP_ENTREGA_XML X"
                                 " JOIN COMP_ENTREGA C ON C.COMP_ENTREGA_ID = X.COMP_ENTREGA_ID"
                                 " WHERE C.EMPRESAS_ID = :EMP AND C.CHAVE_ACESSO = :CHAVE AND X.C_STATUS = :LETRA");
        q.set("EMP", Value{int64_t{AEmp_Cod}});
        q.set("CHAVE", Value{AChave_Acesso});
        q.set("LETRA", Value{A_CStatus});
        return q.open();
    });
}

// The body is a JSON array of exactly three elements, the last being the file name. False means
// that the body or the image was refused; true is also returned, with nothing stored, when the
// proof is not found.
bool TfSMCTe_Comp_Entrega::Grava_ArquivoImagem(int AEmp_Cod, int ACTe_Comp_Entrega_Id)
{
    namespace fs = std::filesystem;
    // A coarse limit on the text, applied before it is parsed; the exact limit is checked on the
    // decoded file further down.
    if (ConteudoRequisicao().size() > 5 * kTamanhoMaximoImagem)
        return false;
    Json arr;
    try {
        arr = Json::parse(ConteudoRequisicao());
    } catch (const Json::parse_error&) {
        return false;
    }
    if (!arr.is_array() || arr.size() != 3)
        return false;
    // A folder of this upload alone: two uploads of one file name never meet.
    static std::atomic<unsigned long> seq{0};
    // The counter differs for every call in this process, so the name stays unique even if an
    // object reuses the address of an earlier one.
    const fs::path pasta = Diretorios().DirTemporarios /
                           ("imagem-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + std::to_string(++seq));
    std::error_code ec;
    fs::create_directories(pasta, ec);
    std::string bytes;
    // Keeps the last part of the name: "fotos/a.bmp" becomes "a.bmp", without the folder, which
    // would not exist inside pasta.
    if (arr[2].is_string())
        arr[2] = fs::path(arr[2].get<std::string>()).filename().string();
    const std::string arq = SalvaArquivoJSON(arr, pasta);
    bool lido = false;
    // The size is read before ec is tested, so ec reflects this very call. On an error file_size
    // returns the largest possible value, which fails the comparison too.
    if (!arq.empty() && fs::file_size(arq, ec) <= kTamanhoMaximoImagem && !ec) {
        // The stream lives in this block and is closed before the folder is removed; Windows
        // refuses to delete an open file.
        std::ifstream in(arq, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        lido = true;
    }
    // Placed ahead of the checks that can return, so the folder is removed for refused images as
    // well. The bytes are already in memory.
    fs::remove_all(pasta, ec);
    if (!lido || !EhBitmap(bytes))
        return false;
    if (!Localiza(AEmp_Cod, ACTe_Comp_Entrega_Id))
        return true;
    Query u(FDTransaction(), "UPDATE COMP_ENTREGA SET IMG_ENTREGA = :IMG WHERE COMP_ENTREGA_ID = :ID");
    // Moves the image into the query; bytes must not be used after this.
    u.setBlob("IMG", std::move(bytes));
    u.set("ID", Value{int64_t{ACTe_Comp_Entrega_Id}});
    u.execute();
    return true;
}

// Common end of both stores, which differ only in the status the caller sends. The proof holds the
// latest state, while COMP_ENTREGA_XML gains a row for each one stored.
bool TfSMCTe_Comp_Entrega::gravaEstado(int64_t empresa, int64_t id, const std::string& cStatus,
                                       const std::string& status, const std::string& protocolo, const std::string& xml)
{
    if (!Localiza(empresa, id))
        return true;
    auto& tx = FDTransaction();
    // Stored already (a store repeated after its answer was lost): nothing to add.
    Query ja(tx, "SELECT COUNT(*) FROM COMP_ENTREGA WHERE COMP_ENTREGA_ID = :ID AND C_STATUS = :C"
                 " AND PROTOCOLO_COMP_ENT = :P AND EXISTS (SELECT 1 FROM COMP_ENTREGA_XML X"
                 " WHERE X.COMP_ENTREGA_ID = :ID AND X.C_STATUS = :C)");
    // A repeat must agree in status and protocol and have an XML row of that status. Storing E
    // with one protocol twice writes once; a later C is a new state and adds its own row.
    ja.set("ID", Value{id});
    ja.set("C", Value{cStatus});
    ja.set("P", Value{protocolo});
    // With an empty protocol the query is skipped and the store is always carried out, so
    // repeating such a call adds another XML row.
    if (!protocolo.empty() && std::get<int64_t>(ja.scalar()) > 0)
        return true;
    Query u(tx, "UPDATE COMP_ENTREGA SET C_STATUS = :C, STATUS = :S, PROTOCOLO_COMP_ENT = :P WHERE COMP_ENTREGA_ID = :ID");
    u.set("C", Value{cStatus});
    u.set("S", Value{status});
    u.set("P", Value{protocolo});
    u.set("ID", Value{id});
    u.execute();
    Query x(tx, "INSERT INTO COMP_ENTREGA_XML (COMP_ENTREGA_XML_ID, COMP_ENTREGA_ID, C_STATUS, ARQ_XML)"
                " VALUES (0, :ID, :C, :X)");
    x.set("ID", Value{id});
    // Retorna_NumeroSequencial selects by this column, so it must hold the letter of the event.
    x.set("C", Value{cStatus});
    x.set("X", Value{xml});
    x.execute();
    return true;
}

bool TfSMCTe_Comp_Entrega::CTe_Comp_Entrega_GravaXML_Encerrado(int AEmp_Cod, int ACTe_Comp_Entrega_Id,
                                                               std::string A_CStatus, std::string A_Status,
                                                               std::string A_Protocolo, std::string A_Arq_Xml)
{
    return gravaEstado(AEmp_Cod, ACTe_Comp_Entrega_Id, A_CStatus, A_Status, A_Protocolo, A_Arq_Xml);
}

bool TfSMCTe_Comp_Entrega::CTe_Comp_Entrega_GravaXML_Cancelado(int AEmp_Cod, int ACTe_Comp_Entrega_Id,
                                                               std::string A_CStatus, std::string A_Status,
                                                               std::string A_Protocolo, std::string A_Arq_Xml)
{
    return gravaEstado(AEmp_Cod, ACTe_Comp_Entrega_Id, A_CStatus, A_Status, A_Protocolo, A_Arq_Xml);
}

namespace {
// Registers class, table and methods in that order, then both stores again under the prefix
// "update", with the body supplying the XML. The loop over the two works because their signatures
// are identical; a store with other parameters would need its own registration.
const bool registrado = [] {
    RegistraClasse<TfSMCTe_Comp_Entrega> classe("TfSMCTe_Comp_Entrega");
    RegistraTabela({"TfSMCTe_Comp_Entrega", kComp.tabela, kComp.chave, "EMPRESAS_ID"});
    RegistraMetodos<TfSMCTe_Comp_Entrega> metodos("TfSMCTe_Comp_Entrega", [](auto& m) {
        m.leitura("CTe_Comp_Entrega", &TfSMCTe_Comp_Entrega::CTe_Comp_Entrega);
        m("UpdateCTe_Comp_Entrega", &TfSMCTe_Comp_Entrega::UpdateCTe_Comp_Entrega);
        m("AcceptCTe_Comp_Entrega", &TfSMCTe_Comp_Entrega::AcceptCTe_Comp_Entrega);
        m("CancelCTe_Comp_Entrega", &TfSMCTe_Comp_Entrega::CancelCTe_Comp_Entrega);
        m.leitura("Retorna_NumeroSequencial", &TfSMCTe_Comp_Entrega::Retorna_NumeroSequencial);
        m("Grava_ArquivoImagem", &TfSMCTe_Comp_Entrega::Grava_ArquivoImagem);
        m("CTe_Comp_Entrega_GravaXML_Encerrado", &TfSMCTe_Comp_Entrega::CTe_Comp_Entrega_GravaXML_Encerrado);
        m("CTe_Comp_Entrega_GravaXML_Cancelado", &TfSMCTe_Comp_Entrega::CTe_Comp_Entrega_GravaXML_Cancelado);
    });
    // The POST forms of the two stores (the XML in the body), as the
    // client's kept stores send them.
    for (auto [nome, metodo] : {std::pair{"CTe_Comp_Entrega_GravaXML_Encerrado",
                                          &TfSMCTe_Comp_Entrega::CTe_Comp_Entrega_GravaXML_Encerrado},
                                std::pair{"CTe_Comp_Entrega_GravaXML_Cancelado",
                                          &TfSMCTe_Comp_Entrega::CTe_Comp_Entrega_GravaXML_Cancelado}})
        RegistroClasses::instancia().registraMetodo("TfSMCTe_Comp_Entrega", std::string("update") + nome,
                                                    ComCorpo(detail::fazMetodo(metodo)));
    return true;
}();
} // namespace

} // namespace trandor::server
