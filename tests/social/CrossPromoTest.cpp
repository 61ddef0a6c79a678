// The two promotion panels: CrossPromo's card two real seconds after each activation (none when
// deactivated sooner), Promo's at once; their buttons open the sibling games' store pages.
#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "platform/time/Time.h"
#include "social/CrossPromo.h"
#include "social/Promo.h"
#include "social/SocialFixture.h"

namespace zentara::test {
namespace {

using namespace platform;

// Both panels get the same holder-and-card setup here, so a test only has to name the component
// and the field that holds its card.
class CrossPromoTest : public SocialTest {
protected:
    // The panel field comes in as a pointer to member, which lets one helper fill both
    // CrossPromo::promoGo and Promo::promo.
    template <class T>
    T* Holder(const std::string& name, platform::Ref<platform::GameObject> T::*panel) {
        GameObject* holder = Make(name);
        // The holder is switched off before the component is added, so the card is already
        // assigned when a test's own SetActive(true) brings the first activation.
        holder->SetActive(false);
        GameObject* card = Make("Card", &holder->transform());
        card->SetActive(false);
        T* component = holder->AddComponent<T>();
        component->*panel = card;
        return component;
    }
};

TEST_F(CrossPromoTest, TheCrossPromoCardComesTwoRealSecondsAfterEachActivation) {
    CrossPromo* promo = Holder<CrossPromo>("CrossPromo", &CrossPromo::promoGo);
    Time::timeScale = 0;  // a paused game still gets its card
    // The second round shows that the wait belongs to every activation, not just the first.
    for (int round = 0; round < 2; ++round) {
        promo->gameObject().SetActive(true);
        RunSeconds(1.9);
        EXPECT_FALSE(promo->promoGo->activeSelf()) << round;
        RunSeconds(0.2);
        EXPECT_TRUE(promo->promoGo->activeSelf()) << round;
        promo->OnClickClose();
        EXPECT_FALSE(promo->promoGo->activeSelf());
        promo->gameObject().SetActive(false);
    }
    // Deactivated within the two seconds: no card, and the next activation waits anew.
    promo->gameObject().SetActive(true);
    // 1.5 s before the deactivation and 1.5 s after it make 3 s in all, so a wait that carried
    // over would show the card; the new wait stands at 1.5 s and reaches 2.1 s only with the last
    // 0.6 s.
    RunSeconds(1.5);
    promo->gameObject().SetActive(false);
    promo->gameObject().SetActive(true);
    RunSeconds(1.5);
    EXPECT_FALSE(promo->promoGo->activeSelf());
    RunSeconds(0.6);
    EXPECT_TRUE(promo->promoGo->activeSelf());
    Time::timeScale = 1;
}

TEST_F(CrossPromoTest, TheCrossPromoButtonOpensGrimbalsPage) {
    Settings::SetString("pages.grimbalStorePage", "https://store.example.com/grimbal");
    CrossPromo* promo = Holder<CrossPromo>("CrossPromo", &CrossPromo::promoGo);
    promo->OnClickPromo();
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://store.example.com/grimbal"});
}

TEST_F(CrossPromoTest, PromoShowsAtOnceAndItsDownloadLogsOpensAndHides) {
    Settings::SetString("pages.solvaneStorePage", "https://store.example.com/solvane");
    Promo* promo = Holder<Promo>("Promo", &Promo::promo);
    promo->gameObject().SetActive(true);
    EXPECT_TRUE(promo->promo->activeSelf());
    // 99 cannot be the number of opened pages here, so reading 0 later proves both that the hook
    // ran and that it ran before the page opened.
    std::size_t urlsWhenLogged = 99;
    CustomAnalytics::eventLogged = [&](const std::string& name) {
        events.push_back(name);
        urlsWhenLogged = Application::openedUrls().size();
    };
    promo->OnClickDownload();
    EXPECT_EQ(events, std::vector<std::string>{"Promo"});
    EXPECT_EQ(urlsWhenLogged, 0u) << "logged before the page opens";
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://store.example.com/solvane"});
    EXPECT_FALSE(promo->promo->activeSelf());

    promo->gameObject().SetActive(false);
    promo->gameObject().SetActive(true);
    EXPECT_TRUE(promo->promo->activeSelf());
    promo->OnClickClose();
    EXPECT_FALSE(promo->promo->activeSelf());
}

TEST_F(CrossPromoTest, TheShippedPagesAreUnderTheReservedExampleDomain) {
    for (const char* key : {"pages.appStorePage", "pages.playStorePage", "pages.grimbalStorePage", "pages.solvaneStorePage"}) {
        const std::string url = Settings::GetString(key);
        EXPECT_EQ(url.rfind("https://", 0), 0u) << key;
        const std::string host = url.substr(8, url.find('/', 8) - 8);
        // The leading dot in the suffix matters: "notexample.com" ends with "example.com" but is
        // another domain.
        EXPECT_TRUE(host == "example.com" || host.ends_with(".example.com")) << key << " = " << url;
    }
}

}  // namespace
}  // namespace zentara::test
