/*
 * Passes files between the player and the game through one stored handler, which fileGiven runs
 * with a path. In an Emscripten build the picker writes the chosen bytes to the page's in-memory
 * file system and comes back into C++ through tt_file_picked. Elsewhere pickFile does nothing, and
 * canPickFiles and offerDownload return false.
 */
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

// The JavaScript inside EM_ASM is not C++: the formatter would split its "=>" and the like.
// clang-format off
void pickFile() {
    // Returns before a file is chosen: the handler runs later, from the browser's callback, with
    // the path of a copy holding at most 4194305 bytes. Each pick overwrites the same copy.
    EM_ASM({
        var input = document.createElement('input');
        input.type = 'file';
        input.accept = '.ttrun';
        input.onchange = function() {
            var file = input.files && input.files[0];
            if (!file) return;
            // Refused unread when larger than a run could be, as on a desktop.
            file.slice(0, 4194305).arrayBuffer().then(function(buffer) {
                var path = '/tmp/picked.ttrun';
                FS.writeFile(path, new Uint8Array(buffer));
                Module.ccall('tt_file_picked', null, ['string'], [path]);
            });
        };
        input.click();
    });
}

bool offerDownload(const std::string& path, const std::string& name) {
    EM_ASM({
        var bytes = FS.readFile(UTF8ToString($0));
        var url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
        var a = document.createElement('a');
        a.href = url;
        a.download = UTF8ToString($1);
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
    }, path.c_str(), name.c_str());
    // True means the click was made; whether the browser saved the file is not known here.
    return true;
}
// clang-format on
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
