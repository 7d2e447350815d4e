/*
 * Keeps a label on the privacy-policy title of the current language. Start shows the title for the
 * stored language, and later ChangeLanguage events go through OnClientEventHandler to Show, which
 * asks Title for the text.
 */
#include "ui/PrivacyPolicyLanguage.h"

#include <array>


#include "services/PlayerTools.h"

namespace {

// By 0-based language index, in the translations table's column order.
constexpr std::array<const char*, 13> kTitles = {
    "Privacy Policy",
    "Tietosuojakäytäntö",
    "Politique de confidentialité",
    "Política de privacidad",
    "Datenschutz-Bestimmungen",
    "politica sulla riservatezza",
    "プライバシーポリシー",
    "개인 정보 정책",
    "Política de Privacidade",
    "Политика конфиденциальности",
    "Gizlilik Politikası",
    "隐私政策",
    "隱私政策",
};

}  // namespace

std::string PrivacyPolicyLanguage::Title(const std::string& index) {
    // Only the texts "0" to "12" themselves name a title.
    for (size_t i = 0; i < kTitles.size(); ++i) {
        // Compares text instead of parsing a number, so "07", " 7" and "-1" match nothing.
        if (index == std::to_string(i)) return kTitles[i];
    }
    return {};
}

void PrivacyPolicyLanguage::Awake() {
    EventManager::Instance().RegisterClientEventListener(ClientEventType::ChangeLanguage, this);
}

void PrivacyPolicyLanguage::OnDestroy() {
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ChangeLanguage, this);
}

void PrivacyPolicyLanguage::Start() {
    m_txt = engine::Ptr<engine::Text>(GetComponent<engine::Text>());
    // LanguageIndex counts from 1 here: 1 becomes "0", the first title, while 0 becomes "-1" and
    // empties the label.
    Show(std::to_string(PlayerTools::LanguageIndex - 1));
}

void PrivacyPolicyLanguage::OnClientEventHandler(ClientEventType type, const std::vector<std::string>& parameters) {
    if (type != ClientEventType::ChangeLanguage || parameters.empty()) return;
    Show(parameters[0]);
}

void PrivacyPolicyLanguage::Show(const std::string& index) {
    // Listening begins in Awake, so an event can arrive before Start has looked the component up.
    if (!m_txt) m_txt = engine::Ptr<engine::Text>(GetComponent<engine::Text>());
    if (m_txt) m_txt->text(Title(index));
}
