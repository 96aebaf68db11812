// The band-report engine of the system (the stand-in for the original's
// report component). A report holds one template (reloaded from its file on
// every print), the named datasets it reads, the report variables, and the
// pages of its last preparation. Preparing may append to earlier pages, so
// several documents go out in one preview, print or PDF.
//
//   Report r;
//   r.loadFromFile(home / "Report" / "DACTE_RETRATO.json");
//   r.setDataset("Identificacao", &identificacao);
//   r.setVariable("HOMOLOGACAO", true);
//   r.findObject("ChildRodoviarioLotacao")->visible = false;
//   if (r.prepare()) exportPdf(r.prepared(), path, info);
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::report {

// What the engine reads rows from. The dataset adapter is the usual one.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual int recordCount() = 0;
    virtual void setRecNo(int n) = 0;                        // 1-based
    virtual bool hasField(std::string_view name) = 0;
    virtual Value fieldValue(std::string_view name) = 0;     // the current row's cell
};

// Reads a platform::dataset::Dataset through its cursor (links, filters and
// index orders of the dataset apply). The dataset must outlive the report.
class DatasetSource : public ReportDataSource {
public:
    explicit DatasetSource(platform::dataset::Dataset& ds) : ds_(ds) {}
    int recordCount() override;
    void setRecNo(int n) override;
    bool hasField(std::string_view name) override;
    Value fieldValue(std::string_view name) override;

private:
    platform::dataset::Dataset& ds_;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Template. Throws ReportError (missing file, bad JSON, bad expression named by its object).
    void loadFromFile(const std::string& path);
    void loadFromJson(const std::string& text, const std::string& baseDir = {});
    bool hasTemplate() const { return templ_ != nullptr; }
    ReportTemplate& reportTemplate();
    // A band or object of the template by name; nullptr when the template has none.
    ReportObject* findObject(const std::string& name) const;
    template <class T> T* find(const std::string& name) const { return dynamic_cast<T*>(findObject(name)); }

    // Datasets by the names the templates use (matched without regard to case).
    void setDataset(const std::string& name, platform::dataset::Dataset* ds);
    void setDataSource(const std::string& name, std::shared_ptr<ReportDataSource> source);
    void removeDataSource(const std::string& name);
    void clearDatasets();

    // Report variables. A value is used as given; an expression text is
    // evaluated wherever the variable is read ("'SIM'" reads as SIM).
    void setVariable(const std::string& name, Value value);
    void setVariableExpression(const std::string& name, const std::string& expression);
    void clearVariables();
    // Answers variables nobody defined (the printers' CANCELADO, ENCERRADO...).
    void setValueProvider(std::function<std::optional<Value>(const std::string& name)> provider);
    // Called before each band and object is printed; it may hide or change it.
    void setBeforePrint(std::function<void(ReportObject&)> handler);
    // Collapsible groups print their contents only while expanded.
    void setDrillDownExpanded(bool expanded);
    bool drillDownExpanded() const;

    // Lays the pages out. With `append` the new document's pages follow those
    // already prepared. Returns true when the preparation produced pages.
    // Throws ReportError naming the object whose expression failed.
    bool prepare(bool append = false);
    PreparedReport& prepared();
    const PreparedReport& prepared() const;

private:
    struct Engine;
    // What the preparations of a report share: pictures decoded from field
    // bytes and texts laid out (both bounded).
    struct Shared;
    Shared& shared();
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<ReportTemplate> templ_;
    std::map<std::string, std::shared_ptr<ReportDataSource>> sources_;   // upper-cased names
    struct Var {
        Value value;
        std::optional<Expression> expression;
    };
    std::map<std::string, Var> variables_;                               // upper-cased names
    std::function<std::optional<Value>(const std::string&)> provider_;
    std::function<void(ReportObject&)> beforePrint_;
    bool drillDownExpanded_ = false;
    PreparedReport prepared_;
    int documents_ = 0;
};

} // namespace platform::report
