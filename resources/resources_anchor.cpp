// The resource library's data comes from rcc; this unit only gives the
// library a translation unit of its own.
namespace kq_resources_anchor {
int anchor = 0;
}
