/*
 * Mirrors a GL vertex buffer in held_ and compares new data with it to choose between a full
 * store, a partial write and no transfer.
 */
#include "render/kept_buffer.h"

#include <algorithm>
#include <cstring>

namespace rt::render {

void KeptBuffer::create() {
    glGenBuffers(1, &id_);
    held_.clear();
    stored_ = false;
}

void KeptBuffer::destroy() {
    if (id_) glDeleteBuffers(1, &id_);
    forget();
}

void KeptBuffer::forget() {
    id_ = 0;
    held_.clear();
    stored_ = false;
}

void KeptBuffer::upload(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    const auto* from = static_cast<const unsigned char*>(data);
    // glBufferSubData cannot resize the storage, so a new size stores everything again.
    if (!stored_ || bytes != held_.size()) {
        held_.assign(from, from + bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
        stored_ = true;
        return;
    }
    auto first = std::mismatch(held_.begin(), held_.end(), from).first;
    if (first == held_.end()) return;
    const size_t begin = static_cast<size_t>(first - held_.begin());
    // Byte `begin` differs, so the backward scan stops there at the latest: changes at bytes 40
    // and 59 of 100 send 20 bytes from 40.
    size_t end = bytes;
    while (end > begin && held_[end - 1] == from[end - 1]) --end;
    std::memcpy(held_.data() + begin, from + begin, end - begin);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(begin), static_cast<GLsizeiptr>(end - begin),
                    from + begin);
}

} // namespace rt::render
