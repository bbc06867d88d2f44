#include "console/output_encoding.h"

namespace console {

OutputEncoding ChooseEncoding(Stream stream, unsigned pipeCodePage, bool json) {
    if (stream == Stream::Console) {
        return {Encoding::Console};
    }
    if (!json && stream == Stream::Pipe && pipeCodePage != 0 && pipeCodePage != kUtf8CodePage) {
        return {Encoding::CodePage, pipeCodePage};
    }
    return {Encoding::Utf8};
}

}  // namespace console
