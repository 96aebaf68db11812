#include "platform/rest/Dispatcher.h"

#include "platform/rest/Envelope.h"
#include "platform/rest/UrlCodec.h"

#include <nlohmann/json.hpp>

namespace platform::rest {

namespace {

void answerError(HttpResponse& res, int status, const std::string& message)
{
    res.status = status;
    res.contentType = "application/json";
    res.body = jsonString(message);
}

} // namespace

Dispatcher::Dispatcher(RestAccount account, Invoker invoker, QuickCall quick)
    : account_(std::move(account)), invoker_(std::move(invoker)), quick_(std::move(quick))
{
}

const std::string& Dispatcher::defaultPage()
{
    static const std::string page =
        "<html><head><title>DataSnap Server</title></head><body>DataSnap Server</body></html>";
    return page;
}

HeadAccess Dispatcher::checkHead(const HttpRequest& req, HttpResponse& res) const
{
    if (req.path.rfind("/datasnap", 0) != 0)
        return HeadAccess::Public;
    if (account_.acceptsHeader(req.header("Authorization"))) {
        if (quick_ && (req.method == "GET" || req.method == "HEAD")) {
            // Class and method only: the arguments (a signed XML may travel
            // in one) are not decoded here.
            std::string_view rest = req.path;
            std::string_view segs[4];
            int n = 0;
            if (!rest.empty() && rest.front() == '/')
                rest.remove_prefix(1);
            for (; n < 4 && !rest.empty(); ++n) {
                const size_t slash = rest.find('/');
                segs[n] = rest.substr(0, slash);
                rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            }
            if (n == 4 && segs[0] == "datasnap" && segs[1] == "rest" && !segs[2].empty()) {
                std::string method = percentDecode(segs[3]);
                if (method.size() > 2 && method.front() == '"' && method.back() == '"')
                    method = method.substr(1, method.size() - 2);
                if (!method.empty() && quick_(percentDecode(segs[2]), method))
                    return HeadAccess::Quick;
            }
        }
        return HeadAccess::Authenticated;
    }
    res.status = 401;
    res.headers.emplace_back("WWW-Authenticate", "Basic realm=\"REST\"");
    res.contentType = "application/json";
    res.body = jsonString("Usuário ou senha inválidos");
    return HeadAccess::Refused;
}

void Dispatcher::handle(const HttpRequest& req, HttpResponse& res) const
{
    HeadAccess access = req.accountAccepted ? HeadAccess::Authenticated : checkHead(req, res);
    if (access == HeadAccess::Quick)
        access = HeadAccess::Authenticated;
    switch (access) {
    case HeadAccess::Public:
        res.status = 200;
        res.contentType = "text/html";
        res.body = defaultPage();
        return;
    case HeadAccess::Refused:
        return;
    case HeadAccess::Authenticated:
    case HeadAccess::Quick:
        break;
    }
    auto segs = splitPath(req.path);
    if (segs.size() < 4 || segs[0] != "datasnap" || segs[1] != "rest" || segs[2].empty() || segs[3].empty()) {
        answerError(res, 404, "Caminho não encontrado: " + req.path);
        return;
    }
    std::string method;
    // A name written between double quotes is taken as it is, without the verb's prefix.
    if (segs[3].size() > 2 && segs[3].front() == '"' && segs[3].back() == '"')
        method = segs[3].substr(1, segs[3].size() - 2);
    else if (req.method == "GET" || req.method == "HEAD")
        method = segs[3];
    else if (req.method == "POST")
        method = "update" + segs[3];
    else if (req.method == "PUT")
        method = "accept" + segs[3];
    else if (req.method == "DELETE")
        method = "cancel" + segs[3];
    else {
        answerError(res, 405, "Método HTTP não suportado: " + req.method);
        return;
    }
    RestCall call{req, std::move(segs[2]), std::move(method), {},
                  (req.method == "GET" || req.method == "HEAD") ? req.query : req.body, &res};
    call.args.assign(std::make_move_iterator(segs.begin() + 4), std::make_move_iterator(segs.end()));

    // Answers are made per call (a settlement reached by GET among them):
    // no cache along the way may keep or replay one.
    res.headers.emplace_back("Cache-Control", "no-store");
    res.status = 200;
    res.contentType = "application/json";
    try {
        RestResult r = invoker_(call);
        if (res.streamed())
            return;   // written in pieces
        if (r.status == 204) {
            res.status = 204;
            return;
        }
        res.status = r.status;
        res.contentType = "application/json";
        res.body = formatResult(r.command, std::move(r.values));
    } catch (...) {
        // Part of the answer is gone: the listener cuts it short.
        if (res.committed())
            throw;
        res.discardWritten();
        try {
            throw;
        } catch (const RestError& e) {
            answerError(res, e.status(), e.what());
        } catch (const nlohmann::json::exception& e) {
            answerError(res, 400, e.what());
        } catch (const std::exception& e) {
            answerError(res, 500, e.what());
        } catch (...) {
            answerError(res, 500, "Erro desconhecido");
        }
    }
}

} // namespace platform::rest
