/*
 * Reads the product's customisation once, when the single instance is built. product.xml in the
 * resource folder supplies text and integer settings; a missing key leaves that member as it was.
 * language.xml maps language codes to display names. Only the codes of the .qm files in the
 * module's lang folder are kept. ReleaseInstance deletes the instance under the same mutex that
 * guards its creation.
 */
#include "mc/users/mc_customized.h"

#include "common/common_singleton.h"

#include "common/api_log.h"
#include "common/common_properties.h"
#include "util/api_util.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace {

void ReadText(CProperties& keys, const char* key, std::string& field)
{
    std::string value;
    // Only a key that is found (code 0) overwrites the field, so the member keeps its default.
    if (keys.GetProperty(key, value, 0) == 0) {
        field = value;
    }
}

void ReadInt(CProperties& keys, const char* key, int& field)
{
    std::string value;
    if (keys.GetProperty(key, value, 0) == 0) {
        // atoi gives 0 for text that does not start with a number, so "yes" becomes 0 and "12abc"
        // becomes 12.
        field = std::atoi(value.c_str());
    }
}

}  // namespace

std::atomic<CCustomizedProduct*> CCustomizedProduct::sm_pCustomInstance{nullptr};
std::mutex CCustomizedProduct::sm_oInstanceMutex;

CCustomizedProduct* CCustomizedProduct::GetInstance()
{
    return CreateOnce(sm_pCustomInstance, sm_oInstanceMutex, [] { return new CCustomizedProduct(); });
}

void CCustomizedProduct::ReleaseInstance()
{
    std::scoped_lock lock(sm_oInstanceMutex);
    // exchange sets the stored pointer to null before the object is deleted. When no instance
    // exists, delete gets null and does nothing.
    delete sm_pCustomInstance.exchange(nullptr);
}

CCustomizedProduct::CCustomizedProduct()
{
    const std::string resources = CCommonUtil::GetResourcePath();

    CProperties product;
    // The logo path is set only when product.xml loaded.
    if (Load((resources + "product.xml").c_str(), product) == 0) {
        ReadProduct(product);
        m_strLogoPath = resources + "logo.png";
    }

    // Without names no language is offered, but the list is still built from what is there.
    CProperties names;
    // The result is ignored: after a failed load, names is empty, so no code finds a name and the
    // map stays empty.
    Load((resources + "language.xml").c_str(), names);
    ReadLanguages(names);
}

CCustomizedProduct::~CCustomizedProduct() = default;

int CCustomizedProduct::Load(const char* path, CProperties& keys) const
{
    if (path == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // CProperties::Load reports failure as 0, which becomes code 6 here; a null path gives 2.
    if (keys.Load(path) == 0) {
        VYM_ERROR("Load(file:%s) failed", path);
        return 6;
    }
    return 0;
}

void CCustomizedProduct::ReadProduct(CProperties& keys)
{
    ReadText(keys, "station", m_strStation);
    ReadText(keys, "manager", m_strManager);
    ReadText(keys, "recorder", m_strRecorder);
    ReadText(keys, "manufacture", m_strManufacture);
    ReadText(keys, "homepage", m_strHomepage);
    ReadText(keys, "copyright", m_strCopyright);
    ReadInt(keys, "extra-tools", m_nExtraTools);
    ReadInt(keys, "usermanual", m_nUserManual);
    ReadInt(keys, "cloud", m_nCloud);
    ReadText(keys, "deflang", m_strDefLang);
    ReadText(keys, "cloudweb", m_strCloudWeb);
    ReadInt(keys, "cloudport", m_nCloudPort);
    ReadInt(keys, "customized", m_nCustomized);
    ReadInt(keys, "keyboard", m_nKeyboard);
    ReadInt(keys, "cfg", m_nCfg);
    ReadText(keys, "version", m_strVersion);
    ReadInt(keys, "showAPP", m_nShowApp);
}

void CCustomizedProduct::ReadLanguages(CProperties& names)
{
    const QDir folder(QString::fromStdString(CCommonUtil::GetModulePath() + "lang/"));
    const QFileInfoList entries =
        folder.entryInfoList(QStringList() << QStringLiteral("*.qm"),
                             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            continue;
        }
        // "lang_Eng.qm": the code is the first three of the name's last six characters.
        const QString code = entry.fileName().right(6).left(3);
        std::string name;
        // A .qm file whose code has no entry in language.xml is left out.
        if (names.GetProperty(code.toStdString(), name, 0) == 0) {
            m_oLanguageMap.emplace(code.toStdString(), name);
        }
    }
}
