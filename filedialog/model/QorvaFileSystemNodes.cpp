// The nodes of the dialog's file-system model: one per file or folder met,
// folders with their children in listing order and their visible list.
#include "filedialog/model/QorvaFileSystemModel.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

bool EqualFiles(const QString& a, const QString& b, Qt::CaseSensitivity cs)
{
    if (cs == Qt::CaseInsensitive) return a.compare(b, Qt::CaseInsensitive) == 0;
    const int dot = a.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return a == b;
    if (a.size() != b.size() || a.count(QLatin1Char('.')) != b.count(QLatin1Char('.'))) return false;
    const QString extension = a.mid(dot + 1);
    const Qt::CaseSensitivity extensionCase = dot == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return b.endsWith(extension, extensionCase) && b.startsWith(a.left(dot), Qt::CaseSensitive);
}

using Model = QorvaFileSystemModel;

Model::QorvaFileSystemNode::QorvaFileSystemNode(const QFileInfo& fileInfo, QorvaFolderNode* parentNode)
    : parent(parentNode), info(std::make_shared<FileExtInfo>(fileInfo))
{
    setInfo(info);
}

Model::QorvaFileSystemNode::QorvaFileSystemNode(PFileExtInfo fileInfo, QorvaFolderNode* parentNode)
    : parent(parentNode)
{
    setInfo(std::move(fileInfo));
}

Model::QorvaFileSystemNode::~QorvaFileSystemNode() = default;

void Model::QorvaFileSystemNode::setInfo(PFileExtInfo newInfo)
{
    info = std::move(newInfo);
    QString path = info->fileInfo.absoluteFilePath();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    m_key = path.isEmpty() ? QStringLiteral("/") : path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

Model::QorvaFolderNode::QorvaFolderNode(const QFileInfo& fileInfo, QorvaFolderNode* parentNode)
    : QorvaFileSystemNode(fileInfo, parentNode)
{
}

Model::QorvaFolderNode::QorvaFolderNode(PFileExtInfo fileInfo, QorvaFolderNode* parentNode)
    : QorvaFileSystemNode(std::move(fileInfo), parentNode)
{
}

// Names equal under EqualFiles share a key: on a case-sensitive volume the
// extension alone is folded.
QString Model::QorvaFolderNode::key(const QString& name) const
{
    if (caseSensitivity == Qt::CaseInsensitive) return name.toCaseFolded();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) return name;
    return name.left(dot + 1) + name.mid(dot + 1).toCaseFolded();
}

Model::QorvaFileSystemNode* Model::QorvaFolderNode::Child(const QString& name) const
{
    const auto it = m_index.constFind(key(name));
    return it == m_index.constEnd() ? nullptr : m_children[*it].second;
}

QString Model::QorvaFolderNode::VisibleChildren(int i) const
{
    return i < 0 || i >= visibleChildren.size() ? QString() : visibleChildren.at(i);
}

int Model::QorvaFolderNode::VisibleLocation(const QString& name) const
{
    const QorvaFileSystemNode* child = Child(name);
    if (child && child->visible && child->visiblePos >= 0 && child->visiblePos < visibleChildren.size() &&
        visibleChildren.at(child->visiblePos) == name && visibleNodes[child->visiblePos] == child)
        return child->visiblePos;
    // A name of another case, or of a child replaced while listed.
    return visibleChildren.indexOf(name);
}

void Model::QorvaFolderNode::addChild(const QString& name, QorvaFileSystemNode* node)
{
    takeChild(name);
    ++m_generation;
    node->childOrder = int(m_children.size());
    m_index.insert(key(name), int(m_children.size()));
    m_children.emplace_back(name, node);
    addedSinceSort.push_back(node);
}

Model::QorvaFileSystemNode* Model::QorvaFolderNode::takeChild(const QString& name)
{
    const auto it = m_index.find(key(name));
    if (it == m_index.end()) return nullptr;
    QorvaFileSystemNode* node = m_children[*it].second;
    m_children[*it].second = nullptr;
    m_index.erase(it);
    ++m_generation;
    // Compacted once half the slots are empty, so removals stay cheap on average.
    if (++m_taken > 32 && m_taken * 2 > int(m_children.size())) {
        std::vector<std::pair<QString, QorvaFileSystemNode*>> kept;
        kept.reserve(m_children.size() - m_taken);
        m_index.clear();
        for (auto& pair : m_children)
            if (pair.second) {
                pair.second->childOrder = int(kept.size());
                m_index.insert(key(pair.first), int(kept.size()));
                kept.push_back(std::move(pair));
            }
        m_children.swap(kept);
        m_taken = 0;
    }
    return node;
}

std::vector<std::pair<QString, Model::QorvaFileSystemNode*>> Model::QorvaFolderNode::children() const
{
    std::vector<std::pair<QString, QorvaFileSystemNode*>> out;
    out.reserve(m_index.size());
    for (const auto& pair : m_children)
        if (pair.second) out.push_back(pair);
    return out;
}

void Model::QorvaFolderNode::appendVisible(const QString& name, QorvaFileSystemNode* node)
{
    node->visiblePos = visibleChildren.size();
    node->visible = true;
    visibleChildren.append(name);
    visibleNodes.push_back(node);
}

void Model::QorvaFolderNode::insertVisible(int at, const QString& name, QorvaFileSystemNode* node)
{
    at = std::max(0, std::min(at, int(visibleChildren.size())));
    visibleChildren.insert(at, name);
    visibleNodes.insert(visibleNodes.begin() + at, node);
    node->visible = true;
    renumberVisibleFrom(at);
}

void Model::QorvaFolderNode::removeVisibleAt(int at)
{
    if (at < 0 || at >= visibleChildren.size()) return;
    visibleNodes[at]->visible = false;
    visibleNodes[at]->visiblePos = -1;
    visibleChildren.removeAt(at);
    visibleNodes.erase(visibleNodes.begin() + at);
    renumberVisibleFrom(at);
}

void Model::QorvaFolderNode::clearVisible()
{
    for (QorvaFileSystemNode* node : visibleNodes) {
        node->visible = false;
        node->visiblePos = -1;
    }
    visibleChildren.clear();
    visibleNodes.clear();
}

void Model::QorvaFolderNode::renumberVisibleFrom(int at)
{
    for (int i = at; i < int(visibleNodes.size()); ++i)
        visibleNodes[i]->visiblePos = i;
}

Model::QorvaRootNode::QorvaRootNode() : QorvaFolderNode(QFileInfo(QStringLiteral("/")), nullptr) {}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
