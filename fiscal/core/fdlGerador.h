// TGerador: the streaming XML writer under every fiscal-document message
// (CT-e, CT-e OS, MDF-e, events, authority requests, distribution and
// insurer requests, the signature element). A document writer calls, in
// document order, wGrupo for each group tag and wCampo for each field; the
// generator formats the value by its field kind, checks it, records every
// failed rule as one alert line (template FormatoAlerta) and appends the
// element to the XML text. It never stops on a bad value: the caller judges
// the document by ListaDeAlertas. Field text is escaped when written (with
// ParseTextoXML, the default); group texts are written as given.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlVariante.h"

namespace fisc {

class TElementosLidos;
class TGerador;

inline constexpr const char* kCNPJAlfanumericoRecusado =
    "CNPJ alfanumérico não é aceito pelo leiaute deste documento";

class TGeradorOpcoes {
public:
    char DecimalChar = '.';
    bool SomenteValidar = false;
    bool IdentarXML = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false;
    bool TagVaziaNoFormatoResumido = true;
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    std::string QuebraLinha;
    // Whether the schemas of the document being written take an alphanumeric
    // CNPJ. When they do not, such a CNPJ is still written as it is, with the
    // alert kCNPJAlfanumericoRecusado, so the document is refused, never altered.
    bool AceitaCNPJAlfanumerico = true;

    int NivelIdentacao() const { return nivelIdentacao_; }

private:
    friend class TGerador;
    int nivelIdentacao_ = 0;
};

class TGerador {
public:
    std::string ArquivoFormatoXML;
    std::string ArquivoFormatoTXT;
    std::vector<std::string> LayoutArquivoTXT;
    std::vector<std::string> ListaDeAlertas;
    std::string IDNivel;
    TGeradorOpcoes Opcoes;
    std::string Prefixo;
    // "|"-separated: groups whose text begins with an entry stay out of the
    // level path of the alerts …
    std::string FIgnorarTagNivel;
    // … or are written one indentation level up.
    std::string FIgnorarTagIdentacao;
    // The document the model being written was read from, if any (set by the
    // document writer for each run). A field whose value is still the one the
    // document holds is written with the document's own text, and an optional
    // field the document carried is written even when it is zero or empty.
    const TElementosLidos* ElementosLidos = nullptr;

    // Clears the outputs, the alerts and the level path for a new document.
    void LimparArquivo();

    void wGrupo(std::string_view TAG, std::string_view ID = {}, bool Identar = true);
    void wCampo(TdfeTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min, int max,
                int ocorrencias, const TVariante& valor, std::string_view Descricao = {},
                bool ParseTextoXML = true, std::string_view Atributo = {});
    // A CNPJ holding letters is written as CNPJ (never as a CPF) with its
    // letters and digits as typed, punctuation dropped.
    void wCampoCNPJCPF(std::string_view ID1, std::string_view ID2, std::string_view CNPJCPF,
                       bool obrigatorio = true, bool PreencheZeros = true);
    // The issuer of an event request: "CPF" for 11 digits, "CNPJ" for 14
    // digits or an alphanumeric CNPJ (kept as it is, refused when the options
    // refuse it); any other length writes nothing.
    void wCampoEmissorEvento(std::string_view CNPJCPF);
    // The alert kCNPJAlfanumericoRecusado when the options refuse an
    // alphanumeric CNPJ; for writers that place a CNPJ themselves.
    void AlertaCNPJAlfanumerico(std::string_view ID);
    void wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais, bool obrigatorio);
    void wCampoCPF(std::string_view ID, std::string_view CPF, int cPais, bool obrigatorio);
    void wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                 std::string_view Alerta);
    // Raw text (already formed XML such as a signature or a nested document).
    void wTexto(std::string_view Texto);
    // Writes the XML or the delimited text with one trailing line break.
    bool SalvarArquivo(const std::string& CaminhoArquivo,
                       TdfeFormatoGravacao FormatoGravacao = TdfeFormatoGravacao::fgXML) const;

    // Delimited-text output (active only while LayoutArquivoTXT has lines).
    void gtNivel(std::string_view ID);
    void gtCampo(std::string_view Tag, std::string_view ConteudoProcessado);
    void gtAjustarRegistros(std::string_view ID);

    const std::string& TagNivel() const { return tagNivel_; }

    // Whether the read document (ElementosLidos) has the next occurrence of
    // the group TAG at the place being written: the writer then writes a
    // group it would leave out for being empty or zero.
    bool GrupoLido(std::string_view TAG) const;
    // An attribute of the read document's next occurrence of the group TAG
    // at the place being written; nullptr when there is none.
    const std::string* AtributoLido(std::string_view TAG, std::string_view Atributo) const;

private:
    // The open groups while a read document's paths are followed.
    struct TNivelLido {
        std::string nome;
        std::string caminho;  // empty above the document's anchors
        std::vector<std::pair<std::string, int>> filhos;
        int& Ocorrencias(const std::string& filho);
    };
    std::vector<TNivelLido> niveisLidos_;
    std::string CaminhoLido(std::string_view nome, int ocorrencia) const;
    int ProximaOcorrencia(std::string_view nome) const;
    const std::string* TextoLido(TdfeTipoCampo Tipo, const std::string& tag, const std::string& conteudo);

    std::string tagNivel_;
    std::vector<std::string> linhasTXT_;  // the delimited output while it is being filled

    std::string identacao() const;
    void sincronizarTXT();
};

} // namespace fisc
