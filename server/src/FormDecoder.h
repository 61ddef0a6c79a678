// Decodes an application/x-www-form-urlencoded body with libmicrohttpd's POST processor, fed
// piece by piece as the body arrives. Malformed percent escapes make the whole form malformed
// (the POST processor would pass them through as literal text).
#pragma once

#include "FormFields.h"

#include <cstdint>
#include <optional>
#include <string>

struct MHD_Connection;
struct MHD_PostProcessor;

namespace zentara::server {

/// Tracks percent escapes across pieces of a body: every '%' must start two hex digits.
class EscapeCheck {
public:
    void Feed(const char* data, size_t size);
    /// True when no malformed escape was seen and the body did not end inside one.
    bool Passed() const { return !failed_ && pending_ == 0; }

private:
    int pending_ = 0;  // hex digits still owed by the last '%'
    bool failed_ = false;
};

class FormDecoder {
public:
    /// For the body of `connection`; a body that is not URL-encoded decodes as malformed.
    explicit FormDecoder(MHD_Connection* connection);
    ~FormDecoder();
    FormDecoder(const FormDecoder&) = delete;
    FormDecoder& operator=(const FormDecoder&) = delete;

    void Feed(const char* data, size_t size);
    /// Ends the body: the fields, or nullopt when the form is malformed. Call once.
    std::optional<FormFields> Finish();

    /// Called by the POST processor with each decoded piece of a value; `offset` 0 starts a value.
    void OnPiece(const char* key, const char* data, uint64_t offset, size_t size);

private:
    MHD_PostProcessor* processor_ = nullptr;
    EscapeCheck escapes_;
    FormFields fields_;
    std::string current_;      // the field whose value is arriving
    bool skipping_ = false;    // the value arriving belongs to a later duplicate
    bool failed_ = false;
};

}  // namespace zentara::server
