#include "platform/FileTransfer.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

namespace {
std::function<void(const std::string&)>& handler() {
    static std::function<void(const std::string&)> h;
    return h;
}
}  // namespace

void setFileHandler(std::function<void(const std::string& path)> h) {
    handler() = std::move(h);
}

void fileGiven(const std::string& path) {
    if (handler()) handler()(path);
}

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void tt_file_picked(const char* path) {
    if (path) fileGiven(path);
}

bool canPickFiles() {
    return true;
}

void pickFile() {
    EM_ASM({
        const input = document.createElement('input');
        input.type = 'file';
        input.accept = '.ttrun';
        input.onchange = async() = > {
            const file = input.files && input.files[0];
            if (!file) return;
            const path = '/tmp/picked.ttrun';
            // Refused unread when larger than a run could be, as on a desktop.
            const bytes = new Uint8Array(await file.slice(0, 4194305).arrayBuffer());
            FS.writeFile(path, bytes);
            Module.ccall('tt_file_picked', null, ['string'], [path]);
        };
        input.click();
    });
}

bool offerDownload(const std::string& path, const std::string& name) {
    EM_ASM(
        {
            const bytes = FS.readFile(UTF8ToString($0));
            const url = URL.createObjectURL(new Blob([bytes], {
                type:
                    'application/octet-stream'
            }));
            const a = document.createElement('a');
            a.href = url;
            a.download = UTF8ToString($1);
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(() = > URL.revokeObjectURL(url), 10000);
        },
        path.c_str(), name.c_str());
    return true;
}
#else
bool canPickFiles() {
    return false;
}

void pickFile() {}

bool offerDownload(const std::string&, const std::string&) {
    return false;
}
#endif

}  // namespace engine::platform
