#pragma once

// Inside the layer only: paths between the program, which keeps them as the file system's bytes,
// and the toolkit, which keeps them as text decoded from those bytes as UTF-8. The decoding cannot
// always be undone: each byte that is no UTF-8 becomes U+FFFD, the toolkit's own file access then
// misses the file, and its folder listings leave such a name out. So the layer reads and lists
// files itself, hands the toolkit a path only where ToolkitReaches says it names the same file,
// and keeps the bytes wherever a path goes to the toolkit and comes back.

#include <QString>
#include <string_view>

// The path as the toolkit writes it, and the name as it is shown to the user.
QString ToolkitPath(std::string_view path);
// Whether the toolkit, given ToolkitPath(path), reaches the file that path names.
bool ToolkitReaches(std::string_view path);
// The file system's bytes of a path the toolkit gives, such as a name the user typed.
std::string PathOfToolkit(const QString& path);
