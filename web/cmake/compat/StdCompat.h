// Pieces of the C++20 library that the web build's libc++ (emscripten 3.1.6, LLVM 14) does not have
// yet, given to every C++ source of the web build. Each one steps aside once the library has it.
#pragma once

#if defined(__cplusplus) && __cplusplus >= 202002L
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include <iterator>
#include <memory>
// views::keys over a container held elsewhere: the first member of each element, read through. In
// the library's own namespace (its views live in std::__2::views, which std::views names).
_LIBCPP_BEGIN_NAMESPACE_STD
namespace views {
template <class C>
class __undercut_keys_view {
public:
    explicit __undercut_keys_view(const C& c) : c_(std::addressof(c)) {}
    struct iterator {
        typename C::const_iterator it;
        const auto& operator*() const { return it->first; }
        iterator& operator++() {
            ++it;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++it;
            return old;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.it == b.it; }
        friend bool operator!=(const iterator& a, const iterator& b) { return a.it != b.it; }
    };
    iterator begin() const { return {c_->begin()}; }
    iterator end() const { return {c_->end()}; }
    auto size() const { return c_->size(); }
    bool empty() const { return c_->empty(); }

private:
    const C* c_;
};
struct __undercut_keys_fn {
    template <class C>
    auto operator()(const C& c) const {
        return __undercut_keys_view<C>(c);
    }
};
inline constexpr __undercut_keys_fn keys{};
}  // namespace views
_LIBCPP_END_NAMESPACE_STD
#endif
#endif
