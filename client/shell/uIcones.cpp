/*
 * Turns names into icons read from the program's built-in Qt resources. Two tables map a
 * main-window action or an options-panel item to an icon name, and both lookups then go through
 * IconeDoSistema, which alone touches the image files. Each table is built on the first call that
 * reaches it and never changes afterwards. A name without an entry, or an icon without image
 * files, ends as an empty QIcon and not as an error, so a mistyped entry shows only as a missing
 * picture.
 */
#include "client/shell/uIcones.h"

#include <QFile>
#include <QHash>

namespace trandor::client {

QIcon IconeDoSistema(const QString& nome)
{
    // Small (24 px) for buttons, large (48 px) for the main window; Qt picks the size it needs.
    QIcon icone;
    // For "list-add" the candidates are ":/icones/list-add.png" and
    // ":/icones/grandes/list-add.png"; one of them is enough. The existence test matters because
    // addFile also takes a name with no file behind it, and the icon would then answer isNull()
    // with false while drawing nothing.
    for (const QString& arquivo : {QStringLiteral(":/icones/%1.png").arg(nome), QStringLiteral(":/icones/grandes/%1.png").arg(nome)})
        if (QFile::exists(arquivo)) icone.addFile(arquivo);
    return icone;
}

QIcon IconeDoComando(const QString& acao)
{
    // Keys match the whole action name, case included. Two actions may share an icon, as the two
    // "Gerenciamento" ones do, but a key should appear once, since a repeated key keeps just one
    // of its values.
    static const QHash<QString, QString> icones = {
        {"ActListEmpresas", "user-home"},
        {"ActListClientes", "x-office-address-book"},
        {"ActListFornecedores", "emblem-package"},
        {"ActListLogistica", "package-x-generic"},
        {"ActListMotoristas", "avatar-default"},
        {"ActListVendedores", "contact-new"},
        {"ActListPrecos", "accessories-calculator"},
        {"ActListVeiculosAssoc", "go-last"},
        {"ActListCondPag", "appointment-soon"},
        {"ActListHistPadrao", "accessories-text-editor"},
        {"ActListPlano_Grupos", "folder-templates"},
        {"ActListPlano_Contas", "x-office-spreadsheet"},
        {"ActListCentro_Custo", "applications-office"},
        {"ActListConta", "dialog-password"},
        {"ActListOrcamentos", "document-new"},
        {"ActListOrdColeta", "document-open"},
        {"ActListOrdColeta_Saida", "go-previous"},
        {"ActListOrdColeta_Entrega", "go-next"},
        {"ActListCTe", "x-office-document"},
        {"ActListCTeGerenciamento", "preferences-other"},
        {"ActListCTe_Carta_Correcao", "edit-find-replace"},
        {"ActListCTe_Comp_Entrega", "mail-mark-read"},
        {"ActListMDFe", "x-office-presentation"},
        {"ActListPg_Oper_MDFe", "mail-send"},
        {"ActListAverbacao", "mail-mark-important"},
        {"ActListCTeOS", "x-office-document-template"},
        {"ActListCTeOSGerenciamento", "preferences-other"},
        {"ActListTitulosReceber", "list-add"},
        {"ActListTitulosPagar", "list-remove"},
        {"ActListMovContabil", "format-justify-fill"},
        {"ActListEncerramento", "changes-prevent"},
        {"ActExpDataCempro", "document-send"},
        {"ActListConsumoComb", "battery-good"},
        {"ActListSeguro", "security-low"},
        {"ActListLicenciamento", "emblem-generic"},
        {"ActListPedagio", "changes-allow"},
        {"ActListMultas", "dialog-warning"},
        {"ActListTrocaPneus", "object-rotate-right"},
        {"ActListTrocaOleo", "emblem-system"},
        {"ActListRevisao", "system-run"},
        {"ActListManutencao", "preferences-system"},
        {"ActListDestinos", "go-jump"},
        {"ActListContViagens", "appointment-new"},
        {"ActListOperadores", "system-users"},
        {"ActBackup_Restore", "drive-harddisk"},
        {"ActListAgenda", "x-office-calendar"},
        {"ActConfigCert", "application-certificate"},
        {"ActConfigEmail", "mail-message-new"},
        {"ActConfigEmp", "preferences-desktop"},
        {"ActListBanco", "network-server"},
        {"ActListAgencia", "network-workgroup"},
        {"ActListNaturezaOperacao", "insert-object"},
        {"ActListSitTributaria", "format-indent-more"},
        {"ActListCombustivel", "ac-adapter"},
        {"ActListDepartamento", "folder"},
        {"ActListSeguradora", "security-high"},
        {"ActListCorretoraSeg", "security-medium"},
        {"ActListMotViag", "mail-forward"},
    };
    // Tested before the table, so a new report needs no row, and a row whose key starts with
    // "ActRel" would never be read.
    if (acao.startsWith(QLatin1String("ActRel"))) return IconeDoSistema("document-print-preview");
    auto it = icones.find(acao);
    // Dereferencing a QHash iterator gives the value, here the icon name.
    return it == icones.end() ? QIcon() : IconeDoSistema(*it);
}

QIcon IconeDoItem(const QString& nomeItem)
{
    // There is no prefix rule here as there is for reports: an item gets an icon only through its
    // own row, which is why "nbiExpXls" and "nbiExpXlsx" both appear.
    static const QHash<QString, QString> icones = {
        {"nbiSelec", "emblem-default"},        {"nbiInc", "list-add"},
        {"nbiIncDup", "edit-copy"},            {"nbiEdit", "document-properties"},
        {"nbiDel", "edit-delete"},             {"nbiSair", "application-exit"},
        {"nbiGravar", "document-save"},        {"nbiExpTxt", "text-x-generic"},
        {"nbiExpXls", "x-office-spreadsheet"}, {"nbiExpXlsx", "x-office-spreadsheet"},
        {"nbiExpXml", "text-x-generic-template"}, {"nbiExpHtml", "text-html"},
        {"nbiRelList", "document-print"},
    };
    auto it = icones.find(nomeItem);
    return it == icones.end() ? QIcon() : IconeDoSistema(*it);
}

} // namespace trandor::client
