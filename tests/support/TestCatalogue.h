#pragma once
// Message catalogues for tests: a compiled (GNU .mo) catalogue made from a
// few texts, and translations installed for a scope from such bytes or from a
// catalogue the build compiled.
#include <wx/arrstr.h>
#include <wx/translation.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace testsupport {

// A compiled (GNU .mo) catalogue holding `texts` (original -> translation),
// declared as UTF-8.
inline std::string CompiledCatalogue(std::map<std::string, std::string> texts) {
    texts[""] = "Content-Type: text/plain; charset=UTF-8\n";
    const std::uint32_t n = static_cast<std::uint32_t>(texts.size());
    const std::uint32_t origTable = 28, transTable = origTable + 8 * n;
    std::uint32_t offset = transTable + 8 * n;
    std::string head, strings;
    auto put = [](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(head, 0x950412de);
    put(head, 0);
    put(head, n);
    put(head, origTable);
    put(head, transTable);
    put(head, 0);
    put(head, offset);
    std::string origs, trans;
    for (const auto& [orig, tr] : texts) {  // std::map keeps the originals sorted
        put(origs, static_cast<std::uint32_t>(orig.size()));
        put(origs, offset);
        strings += orig;
        strings.push_back('\0');
        offset += static_cast<std::uint32_t>(orig.size() + 1);
    }
    for (const auto& [orig, tr] : texts) {
        put(trans, static_cast<std::uint32_t>(tr.size()));
        put(trans, offset);
        strings += tr;
        strings.push_back('\0');
        offset += static_cast<std::uint32_t>(tr.size() + 1);
    }
    return head + origs + trans + strings;
}

// The bytes of a file (empty when it cannot be read).
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Installs, for its lifetime, translations into `language` whose only
// catalogue is "quib_configure" made of `moBytes`; at its end no
// translations are installed (as in a test that installed no locale).
class ScopedCatalogue {
public:
    explicit ScopedCatalogue(std::string moBytes, const wxString& language = wxS("de")) {
        auto* translations = new wxTranslations;
        translations->SetLoader(new BytesLoader(std::move(moBytes), language));
        translations->SetLanguage(language);
        wxTranslations::Set(translations);
        loaded = translations->AddCatalog(wxS("quib_configure"));
    }
    ~ScopedCatalogue() { wxTranslations::Set(nullptr); }
    ScopedCatalogue(const ScopedCatalogue&) = delete;
    ScopedCatalogue& operator=(const ScopedCatalogue&) = delete;

    bool loaded = false;

private:
    class BytesLoader : public wxTranslationsLoader {
    public:
        BytesLoader(std::string bytes, const wxString& language) : bytes_(std::move(bytes)), language_(language) {}
        wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override {
            if (language != language_ || bytes_.empty()) return nullptr;
            return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(bytes_.data(), bytes_.size()),
                                                domain);
        }
        wxArrayString GetAvailableTranslations(const wxString&) const override {
            wxArrayString languages;
            languages.push_back(language_);
            return languages;
        }

    private:
        std::string bytes_;
        wxString language_;
    };
};

}  // namespace testsupport
