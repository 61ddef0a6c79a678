#include "FormDecoder.h"

#include <microhttpd.h>

#include <cstring>
#include <strings.h>

namespace zentara::server {
namespace {

constexpr const char* kUrlEncoded = "application/x-www-form-urlencoded";
constexpr size_t kProcessorBuffer = 1024;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsUrlEncoded(MHD_Connection* connection) {
    const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
    if (!type) return false;
    size_t length = std::strlen(kUrlEncoded);
    return strncasecmp(type, kUrlEncoded, length) == 0 && (type[length] == '\0' || type[length] == ';');
}

MHD_Result DeliverPiece(void* cls, MHD_ValueKind, const char* key, const char*, const char*, const char*,
                        const char* data, uint64_t offset, size_t size) {
    static_cast<FormDecoder*>(cls)->OnPiece(key, data, offset, size);
    return MHD_YES;
}

}  // namespace

void EscapeCheck::Feed(const char* data, size_t size) {
    for (size_t i = 0; i < size && !failed_; ++i) {
        if (pending_ > 0) {
            failed_ = !IsHexDigit(data[i]);
            --pending_;
        } else if (data[i] == '%') {
            pending_ = 2;
        }
    }
}

FormDecoder::FormDecoder(MHD_Connection* connection) {
    if (IsUrlEncoded(connection))
        processor_ = MHD_create_post_processor(connection, kProcessorBuffer, &DeliverPiece, this);
    failed_ = processor_ == nullptr;
}

FormDecoder::~FormDecoder() {
    if (processor_) MHD_destroy_post_processor(processor_);
}

void FormDecoder::Feed(const char* data, size_t size) {
    if (failed_) return;
    escapes_.Feed(data, size);
    if (MHD_post_process(processor_, data, size) != MHD_YES) failed_ = true;
}

std::optional<FormFields> FormDecoder::Finish() {
    // The last value of a URL-encoded body is only delivered when the processor is destroyed.
    if (processor_ && MHD_destroy_post_processor(processor_) != MHD_YES) failed_ = true;
    processor_ = nullptr;
    if (failed_ || !escapes_.Passed()) return std::nullopt;
    return std::move(fields_);
}

void FormDecoder::OnPiece(const char* key, const char* data, uint64_t offset, size_t size) {
    std::string_view piece(data ? data : "", data ? size : 0);
    if (offset == 0) {
        current_ = key ? key : "";
        skipping_ = !fields_.Add(current_, std::string(piece));
    } else if (!skipping_) {
        fields_.Append(current_, piece);
    }
}

}  // namespace zentara::server
