/*
 * Filters the trigger callbacks of one hoop zone and passes them to the HoopController on the
 * parent object. All three callbacks go through Report, which looks up the hoop and the character
 * anew on each call and hands over the zone's number and the side.
 */
#include "game/match/HoopCollider.h"

#include "game/match/HoopController.h"
#include "game/match/Player.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void HoopCollider::OnTriggerEnter(engine::Collider& other) {
    Report(other, Contact::Enter);
}

void HoopCollider::OnTriggerStay(engine::Collider& other) {
    Report(other, Contact::Stay);
}

void HoopCollider::OnTriggerExit(engine::Collider& other) {
    Report(other, Contact::Exit);
}

void HoopCollider::Report(engine::Collider& other, Contact contact) {
    if (other.gameObject()->layer() != BASKET_BODY_LAYER) {
        return;
    }
    // Only the direct parent is searched for the controller, so a zone nested deeper reports
    // nothing; a body without a Player above it is dropped too.
    engine::Transform* parent = transform()->parent();
    HoopController* hoop = parent ? parent->gameObject()->GetComponent<HoopController>() : nullptr;
    Player* player = other.gameObject()->GetComponentInParent<Player>();
    if (!hoop || !player) {
        return;
    }
    bool isPlayer = player->GetCharacterType() == CharacterType::Player;
    switch (contact) {
    case Contact::Enter:
        hoop->OnCharacterEntered(myIndex, isPlayer);
        break;
    case Contact::Stay:
        hoop->OnCharacterStay(myIndex, isPlayer);
        break;
    case Contact::Exit:
        hoop->OnCharacterExit(myIndex, isPlayer);
        break;
    }
}
